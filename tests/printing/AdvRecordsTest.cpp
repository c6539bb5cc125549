/*
 * Checks which values the adv1Value, adv2Value, adv3Value and adv8Value functions give for
 * template variables, and which record recordValue takes them from. Tests that need whole lines go
 * through print(), which lays out one band over the records and returns the printed lines with the
 * names that got no answer. Others call the value functions directly, where the type of a value or
 * the lack of one matters more than its text.
 */
#include "printing/PrintTemplates.h"
#include "printing/AdvRecords.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "platform/report/UserDataset.h"
#include "tests/printing/TestTemplates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace adv_records_test {
namespace {

struct Printed {
    // Text of all pages joined and split at line breaks. A report without text still gives one
    // empty string, not an empty list.
    QStringList lines;
    QStringList unanswered;
};

// Prints a one-band template over the counted dataset "UserData", answering the variables the
// way the print window does: from the record at the dataset's position.
template <class Record>
Printed print(const QList<Record>& records, std::optional<QVariant> (*value)(const Record&, const QString&),
              const QString& line, const QString& title = {})
{
    Report report;
    UserDataset userData;
    // The dataset is given only a row count, so it decides how often the band repeats while the
    // field values come from the variable handler.
    userData.setRowCount(static_cast<int>(records.size()));
    report.setDataset(u"UserData"_s, &userData);
    // The position is read again on each call, so one handler serves every row: at position 1 it
    // answers from the second record.
    report.setVariableHandler(
        [&](const QString& name) { return recordValue(records, userData.position(), name, value); });
    std::optional<ReportTemplate> loaded =
        parseTemplate(test::testTemplate({{u"TfrxMasterData"_s, u"UserData"_s, line}}, title));
    EXPECT_TRUE(loaded.has_value());
    report.setTemplate(std::move(*loaded));
    report.prepare();
    return {report.pageTexts().join(u'\n').split(u'\n'), report.unknownNames()};
}

AdvPerson person(const QString& family, const QString& dBirth, int year = 0, int month = 0, int day = 0)
{
    AdvPerson p;
    p.family = family;
    p.name = u"ИВАН"_s;
    p.father = u"ИВАНОВИЧ"_s;
    p.birth.d_birth = dBirth;
    p.birth.d_b_y = year;
    p.birth.d_b_m = month;
    p.birth.d_b_d = day;
    return p;
}

// A record carries two names: plain variables read family, and those ending in "_s" read family_s.
// The second record is a copy with another family and snils, so its line shows that values follow
// the row. [FAMILY_S] in capitals also checks that case does not matter.
TEST(AdvRecords, Adv2ListGivesTheNameOnTheCertificate)
{
    TAdv2 first;
    first.family_s = u"ПЕТРОВА"_s;
    first.name_s = u"АННА"_s;
    first.father_s = u"ПЕТРОВНА"_s;
    first.family = u"СИДОРОВА"_s;
    first.name = u"АННА"_s;
    first.father = u"СЕРГЕЕВНА"_s;
    first.snils = u"112-233-445 95"_s;
    TAdv2 second = first;
    second.family = u"КОЗЛОВА"_s;
    second.snils = u"112-233-446 96"_s;

    const Printed printed =
        print<TAdv2>({first, second}, adv2Value, u"[family] [name] [father] [snils]|[FAMILY_S]"_s);
    EXPECT_EQ(printed.lines, (QStringList{u"СИДОРОВА АННА СЕРГЕЕВНА 112-233-445 95|ПЕТРОВА"_s,
                                          u"КОЗЛОВА АННА СЕРГЕЕВНА 112-233-446 96|ПЕТРОВА"_s}));
    EXPECT_TRUE(printed.unanswered.isEmpty()) << printed.unanswered.join(u' ').toStdString();
}

// The text and the three numbers are independent. "01.02.1960" is not split into parts, so the
// numbers print as 0|0|0, and a year of 1950 alone leaves the text empty and prints <>|1950|0|0.
TEST(AdvRecords, BirthDateIsTheTextHeldOrTheSpecialNumbers)
{
    const struct {
        const char* what;
        AdvPerson person;
        QString line;
    } cases[] = {
        {"special date without the text", person(u"А"_s, {}, 1950), u"А|<>|1950|0|0"_s},
        {"special date in full", person(u"Б"_s, {}, 1950, 7, 3), u"Б|<>|1950|7|3"_s},
        {"ordinary date", person(u"В"_s, u"01.02.1960"_s), u"В|<01.02.1960>|0|0|0"_s},
        {"date not reformatted", person(u"Г"_s, u"1960-02-01"_s), u"Г|<1960-02-01>|0|0|0"_s},
    };
    // The angle brackets are plain text around the variable, which makes an empty date visible as
    // <>.
    const QString line = u"[family]|<[d_birth]>|[d_b_y]|[d_b_m]|[d_b_d]"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAdv1 adv1;
        adv1.person = c.person;
        EXPECT_EQ(print<TAdv1>({adv1}, adv1Value, line).lines, QStringList{c.line});
        TAdv8 adv8;
        adv8.person = c.person;
        EXPECT_EQ(print<TAdv8>({adv8}, adv8Value, line).lines, QStringList{c.line});

        TAdv3 adv3; // the changed birth date answers under the "_s" names
        adv3.family_s = c.person.family;
        adv3.birth_s = c.person.birth;
        EXPECT_EQ(print<TAdv3>({adv3}, adv3Value, u"[family_s]|<[d_birth_s]>|[d_b_y_s]|[d_b_m_s]|[d_b_d_s]"_s)
                        .lines,
                  QStringList{c.line});
        TAdv2 adv2;
        adv2.family = c.person.family;
        adv2.birth = c.person.birth;
        EXPECT_EQ(print<TAdv2>({adv2}, adv2Value, line).lines, QStringList{c.line});
    }

    TAdv3 adv3;
    adv3.person.birth.d_birth = u"01.02.1960"_s;
    // Nothing set these numbers, yet they must come back as integers holding 0, not as empty text.
    // The mixed case of the names is deliberate.
    for (const QString& name : {u"d_b_y"_s, u"D_B_M"_s, u"d_b_d_s"_s})
        EXPECT_EQ(adv3Value(adv3, name)->typeId(), QMetaType::Int) << name.toStdString();
    EXPECT_EQ(adv3Value(adv3, u"d_birth"_s)->typeId(), QMetaType::QString);
}

// Each block gets a different text for punkt, so an answer taken from the wrong block shows up at
// once. The prefix picks the block: r_punkt reads residence.r and F_Punkt reads residence.f.
TEST(AdvRecords, BlocksAnswerUnderTheirOwnNames)
{
    TAdv3 adv3;
    adv3.person.birth.punkt = u"birthplace"_s;
    adv3.birth_s.punkt = u"changed birthplace"_s;
    adv3.residence.r.punkt = u"registration"_s;
    adv3.residence.f.punkt = u"actual"_s;
    adv3.residence.r.index = u"101000"_s;
    adv3.residence.f.flat = u"15"_s;
    adv3.residence.grajdan = u"РОССИЯ"_s;
    adv3.residence.telefon = u"123-45-67"_s;
    adv3.identity.kem_vid = u"ОВД"_s;
    adv3.d_zapol = u"05.06.2010"_s;
    const struct {
        QString name;
        QString value;
    } cases[] = {
        {u"punkt"_s, u"birthplace"_s},     {u"PUNKT_S"_s, u"changed birthplace"_s},
        {u"r_punkt"_s, u"registration"_s}, {u"F_Punkt"_s, u"actual"_s},
        {u"r_index"_s, u"101000"_s},       {u"f_index"_s, {}},
        {u"f_flat"_s, u"15"_s},            {u"grajdan"_s, u"РОССИЯ"_s},
        {u"telefon"_s, u"123-45-67"_s},    {u"kem_vid"_s, u"ОВД"_s},
        {u"d_zapol"_s, u"05.06.2010"_s},
    };
    for (const auto& c : cases) {
        const std::optional<QVariant> value = adv3Value(adv3, c.name);
        // Having an answer is tested apart from its text: f_index is a known name whose value is
        // empty, which differs from no answer. The assertion also stops the test before an empty
        // optional is dereferenced.
        ASSERT_TRUE(value.has_value()) << c.name.toStdString();
        EXPECT_EQ(value->toString(), c.value) << c.name.toStdString();
    }
    // A prefix with no field after it is not a variable, and neither is the name of the member
    // that holds the blocks.
    EXPECT_FALSE(adv3Value(adv3, u"r_"_s).has_value());
    EXPECT_FALSE(adv3Value(adv3, u"residence"_s).has_value());
}

TEST(AdvRecords, Adv8LeavesActualAddressCitizenshipAndTelephoneUnanswered)
{
    TAdv8 adv8;
    adv8.person.family = u"ПЕТРОВ"_s;
    adv8.r.gorod = u"ТВЕРЬ"_s;
    adv8.d_dead = u"03.04.2010"_s;
    adv8.n_akt = u"215"_s;
    adv8.d_akt = u"05.04.2010"_s;
    // The four variables after the bar print as nothing, so the line ends at the bar. f_family
    // checks that an "f_" name does not fall back to the person's own family.
    const Printed printed = print<TAdv8>(
        {adv8}, adv8Value, u"[family] [r_gorod] [d_dead] [n_akt] [d_akt]|[f_gorod][f_family][grajdan][telefon]"_s);
    EXPECT_EQ(printed.lines, QStringList{u"ПЕТРОВ ТВЕРЬ 03.04.2010 215 05.04.2010|"_s});
    EXPECT_EQ(printed.unanswered, (QStringList{u"f_gorod"_s, u"f_family"_s, u"grajdan"_s, u"telefon"_s}));
}

TEST(AdvRecords, NoDocumentsLeaveAVariableOutsideTheBandUnanswered)
{
    // With no records the band prints no row, but the title is still laid out and asks for
    // [family]. There is no record to read, so it prints empty and the name is reported.
    const Printed printed = print<TAdv1>({}, adv1Value, u"row [family]"_s, u"title <[family]>"_s);
    EXPECT_EQ(printed.lines, QStringList{u"title <>"_s});
    EXPECT_EQ(printed.unanswered, QStringList{u"family"_s});

    TAdv1 adv1;
    adv1.person.family = u"ИВАНОВ"_s;
    // With one record only position 0 is valid. Position 1 is just past the end and -1 just before
    // the start, and both must give no answer instead of reading outside the list.
    EXPECT_FALSE(recordValue<TAdv1>({adv1}, 1, u"family"_s, adv1Value).has_value());
    EXPECT_FALSE(recordValue<TAdv1>({adv1}, -1, u"family"_s, adv1Value).has_value());
    EXPECT_EQ(recordValue<TAdv1>({adv1}, 0, u"family"_s, adv1Value), QVariant(u"ИВАНОВ"_s));
}

} // namespace
} // namespace adv_records_test

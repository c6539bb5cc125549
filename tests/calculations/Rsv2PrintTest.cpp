/*
 * Prints an RSV-2 calculation through the list window TfRsv2 and compares the row counts, the page
 * count and the PDF's text with what was put into the tables. The fixture lays down the template,
 * the head's details and two calculations. A test then adds the rows it needs, and only after that
 * prints, since the print reads the tables as they stand. Checks of the text come last, because
 * they are skipped where pdftotext is missing, while the counts are checked either way. The last
 * test leaves the window out: it binds Rsv2Print to a Report itself and counts the prepared pages.
 */
#include "calculations/Rsv2.h"
#include "calculations/Rsv2Print.h"
#include "calculations/Rsv2Sheet.h"
#include "platform/sql/SqlQuery.h"
#include "tests/calculations/CalculationPrintFixture.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::rsv2_print_test {
namespace {

// The RSV-2 calculation 8 of a head of a farm with two periods of activity, and the rows of
// calculation 9 beside it in every table.
class Rsv2PrintTest : public CalculationPrintFixture {
protected:
    void SetUp() override
    {
        CalculationPrintFixture::SetUp();
        installTemplate(u"rsv-2.fr3"_s);
        for (const auto& [key, value] : {std::pair{u"SNILS"_s, u"112-233-445 95"_s}, {u"Year_birth"_s, u"1960"_s},
                                         {u"Name"_s, u"СИДОРОВ СИДОР СИДОРОВИЧ"_s}})
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
        base.fill(u"rsv2.dbf"_s,
                  {u"num_doc"_s, u"year"_s, u"korr"_s, u"s_100_3"_s, u"s_110_3"_s, u"s_110_4"_s, u"s_120_5"_s,
                   u"s_140_3"_s, u"s_510_3"_s, u"s_520_3"_s, u"s_510_4"_s},
                  {{8, 2010, 0, 100.25, 12002.4, 1200.5, 33.33, 5000.1, 700, 1000, 45},
                   {9, 2011, 0, 1, 2, 3, 4, 5, 6, 7, 8}});
        // The two periods of calculation 8 are stored with July before January and a period of
        // calculation 9 between them, so the print has to both filter and sort them.
        base.fill(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s, u"d_end"_s},
                  {{8, QDate(2010, 7, 1), QDate(2010, 12, 31)},
                   {9, QDate(2011, 2, 1), QDate(2011, 2, 28)},
                   {8, QDate(2010, 1, 11), QDate(2010, 3, 31)}});
    }

    // Kept out of SetUp because other tests need the member table empty or filled in their own
    // way. The two members АБРАМОВ are stored with ЮРИЙ before ИВАН, so sorting by surname alone
    // would not give the expected order.
    void addMembers() const
    {
        base.fill(u"rsv2zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s, u"year_birth"_s, u"sum_str"_s},
                  {{8, u"ЯШИН"_s, u"ЛЕВ"_s, u"ИВАНОВИЧ"_s, 1970, 1111},
                   {9, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, 1980, 2222},
                   {8, u"АБРАМОВ"_s, u"ЮРИЙ"_s, u"ПЕТРОВИЧ"_s, 1965, 3333},
                   {8, u"АБРАМОВ"_s, u"ИВАН"_s, u"ЮРЬЕВИЧ"_s, 1990, 4444}});
    }
};

TEST_F(Rsv2PrintTest, PrintsTheMembersSortedWithTheEditorsLinesAndThePeriodsInDateOrder)
{
    addMembers();
    const auto printed = print<TfRsv2>();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(printed->rows.value(u"frxDBDataset3"_s), 3) << "the members of calculation 8 alone";
    EXPECT_EQ(printed->rows.value(u"frxDBDataset4"_s), 2);
    EXPECT_EQ(printed->pages, 3) << "the title page, section 1, sections 2 and 3";
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const QString& text = printed->text;

    // Where each member is found in the text, in the order the print should have. A text that is
    // missing gives -1.
    QList<qsizetype> at;
    for (const QString& member : {u"АБРАМОВ +ИВАН"_s, u"АБРАМОВ +ЮРИЙ"_s, u"ЯШИН"_s})
        at << text.indexOf(QRegularExpression(member));
    // With the first position known to be 0 or more, a later member that is missing (-1) would
    // break the ascending order, so these two checks also prove that all three are printed.
    EXPECT_GE(at.at(0), 0);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << "by surname, name and patronymic";
    EXPECT_FALSE(text.contains(u"БОРИСОВ"_s)) << "a member of another calculation";
    const qsizetype january = text.indexOf(u"11.01.2010"_s);
    EXPECT_GE(january, 0);
    EXPECT_LT(january, text.indexOf(u"01.07.2010"_s)) << "periods by their start";
    EXPECT_FALSE(text.contains(u"01.02.2011"_s)) << "a period of another calculation";

    EXPECT_TRUE(text.contains(QRegularExpression(u"1 1 2 - 2 3 3 - 4 4 5 +9 5"_s))) << "the head's insurance number";
    EXPECT_TRUE(text.contains(u"1 9 6 0"_s)) << "the head's year of birth";
    EXPECT_TRUE(text.contains(u"0 0 7 7 0 1 2 3 4 5 6 7"_s)) << "INN";

    // What the editor shows for the same row.
    Rsv2Sheet sheet;
    for (const auto& [cell, value] : {std::pair{u"S_100_3"_s, 100.25}, {u"S_110_3"_s, 12002.4}, {u"S_110_4"_s, 1200.5},
                                      {u"S_120_5"_s, 33.33}, {u"S_140_3"_s, 5000.1}})
        sheet.assignFraction(cell, value);
    for (const auto& [cell, value] : {std::pair{u"S_510_3"_s, 700}, {u"S_520_3"_s, 1000}, {u"S_510_4"_s, 45}})
        sheet.assign(cell, value);
    // Joins the cells of one line with single spaces, the shape in which lineValues returns a
    // printed line.
    const auto shown = [&sheet](int line, const QList<int>& columns) {
        QStringList texts;
        for (const int column : columns)
            texts << sheet.text(cellName(line, column));
        return texts.join(u' ');
    };
    for (const int line : {130, 150})
        EXPECT_EQ(lineValues(text, line), shown(line, Rsv2Sheet::funds)) << line;
    EXPECT_EQ(lineValues(text, 530), shown(530, {3, 4}));
    EXPECT_EQ(shown(150, Rsv2Sheet::funds), u"7102.55 1200.50 33.33 0.00"_s);
    EXPECT_EQ(shown(530, {3, 4}), u"-300 45"_s);
}

TEST_F(Rsv2PrintTest, ACalculationWithoutMembersPrintsTheBlankRowInstead)
{
    // With no rows in rsv2zl.dbf the members' part of the print is fed from empty.dbf. A row of
    // calculation 9 stands first there, to prove that these rows too are chosen by number: with it
    // the count below would be 3.
    base.fill(u"empty.dbf"_s, {u"num_doc"_s, u"family"_s}, {{9, u"ЧУЖАЯ"_s}, {8, u"СВОЯ"_s}});
    const auto printed = print<TfRsv2>();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(printed->rows.value(u"frxDBDataset3"_s), 2) << "the blank row, and the row kept for this calculation";
    EXPECT_EQ(printed->pages, 3);
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    EXPECT_FALSE(printed->text.contains(u"ЧУЖАЯ"_s)) << "a row kept for another calculation";
    EXPECT_TRUE(printed->text.contains(u"СВОЯ"_s));
}

// Every value of the employer, of calculation 8 and of its members and periods, each distinct,
// found on the print; sums with their two decimals.
TEST_F(Rsv2PrintTest, PrintsEveryValueTheBaseHolds)
{
    writeEmployerDetails();
    for (const auto& [key, value] : {std::pair{u"TFOMS"_s, u"123456789"_s}, {u"Tip"_s, u"2"_s}})
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    base.fill(u"rsv2.dbf"_s,
              {u"num_doc"_s, u"year"_s, u"korr"_s, u"kol_zl"_s, u"kol_list"_s, u"tip_plat"_s, u"fam_predst"_s,
               u"nam_predst"_s, u"fat_predst"_s, u"naimen_dok"_s, u"ser1"_s, u"ser2"_s, u"nomer"_s, u"s_100_4"_s,
               u"s_100_5"_s, u"s_100_6"_s, u"s_110_5"_s, u"s_110_6"_s, u"s_120_3"_s, u"s_120_4"_s, u"s_120_6"_s,
               u"s_140_4"_s, u"s_140_5"_s, u"s_140_6"_s, u"s_520_4"_s},
              {{7, 2009, 3, 5, 6, u"2"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"ПАСПОРТ"_s, u"22"_s, u"03"_s,
                u"654321"_s, 201.02, 302.03, 403.04, 504.05, 605.06, 706.07, 807.08, 908.09, 109.1, 210.11, 311.12,
                12}});
    base.fill(u"rsv2zl.dbf"_s,
              {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"year_birth"_s, u"d_beg"_s, u"d_end"_s,
               u"sum_str"_s, u"sum_nak"_s, u"sum_ff"_s, u"sum_tf"_s},
              {{7, u"ЯШИН"_s, u"ЛЕВ"_s, u"ИВАНОВИЧ"_s, u"123-456-789 64"_s, 1970, QDate(2009, 2, 3), QDate(2009, 11, 12),
                1111.1, 222.22, 33.3, 4.44}});
    base.fill(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s, u"d_end"_s}, {{7, QDate(2009, 4, 5), QDate(2009, 10, 11)}});
    const auto printed = print<TfRsv2>();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const QString& text = printed->text;
    // Short numbers are expected with zeros in front: correction 3 as 003, and the nine digits of
    // TFOMS in fifteen boxes, six of them zero. A member's sums gain their second decimal, 1111.1
    // becoming 1111.10.
    expectTexts(text, employerDetailLines()
                          + QStringList{u"Номер корректировки 003 Расчетный период (год) 2009"_s,
                                        u"крестьянского (фермерского) СИДОРОВ СИДОР СИДОРОВИЧ"_s,
                                        u"Регистрационный номер в ТФОМС 0 0 0 0 0 0 1 2 3 4 5 6 7 8 9"_s,
                                        u"ИНН 0 0 7 7 0 1 2 3 4 5 6 7"_s,
                                        u"Страховой номер 1 1 2 - 2 3 3 - 4 4 5 9 5 Год рождения 1 9 6 0"_s,
                                        u"ОГРНИП 3 0 4 5 2 5 2 0 6 3 0 0 0 1 2"_s,
                                        u"Количество членов крестьянского (фермерского) хозяйства 5"_s,
                                        u"Количество листов подтверждающих документов 6"_s,
                                        u"Плательщик (1) / представитель плательщика (2) 2"_s,
                                        u"Фамилия, имя, отчество ПЕТРОВ ПЁТР ПЕТРОВИЧ"_s,
                                        u"Наименование ПАСПОРТ"_s,
                                        u"Серия и номер 22 03 654321"_s,
                                        u"Дата 05.03.2011"_s,
                                        u"05.04.2009 11.10.2009"_s,
                                        u"ЯШИН ЛЕВ ИВАНОВИЧ 123-456-789 64 1970 03.02.2009 12.11.2009 1111.10 222.22 33.30 4.44"_s});
    // Section 1 line by line, its sums with two decimals.
    EXPECT_EQ(lineValues(text, 100), u"0.00 201.02 302.03 403.04"_s);
    EXPECT_EQ(lineValues(text, 110), u"0.00 0.00 504.05 605.06"_s);
    EXPECT_EQ(lineValues(text, 120), u"706.07 807.08 0.00 908.09"_s);
    EXPECT_EQ(lineValues(text, 140), u"0.00 109.10 210.11 311.12"_s);
    EXPECT_EQ(lineValues(text, 520), u"0 12"_s);
}

// The page count the packets write: the template prepared over rows another window selected,
// as over the print's own, without its boxes filled. A long member list goes on over a
// further sheet.
TEST_F(Rsv2PrintTest, PreparesThePagesOfThePaperFormOverRowsSelectedElsewhere)
{
    // The three queries live through all the cases and are opened again in each, so that they take
    // in the members added since.
    SqlQuery calculation;
    SqlQuery members;
    SqlQuery periods;
    calculation.setSql(u"SELECT * FROM rsv2 WHERE num_doc=8"_s);
    members.setSql(u"SELECT * FROM rsv2zl WHERE num_doc=8 ORDER BY family"_s);
    periods.setSql(u"SELECT * FROM rsv2p WHERE num_doc=8"_s);
    const struct {
        int added; // members of calculation 8 added before
        int pages;
    } cases[] = {{0, 3}, {3, 3}, {57, 4}};
    // Runs on through the cases, since the rows of earlier ones stay in the table: the members
    // number 0, then 3, then 3 + 57 = 60, and only the last list needs a fourth page.
    int count = 0;
    for (const auto& c : cases) {
        QList<QVariantList> added;
        // The number is padded to two digits, which keeps ORDER BY family in the order of adding
        // and makes each name distinct.
        for (int i = 0; i < c.added; ++i, ++count)
            added.append({8, u"ЧЛЕН%1"_s.arg(count, 2, 10, QChar(u'0'))});
        base.fill(u"rsv2zl.dbf"_s, {u"num_doc"_s, u"family"_s}, added);
        SCOPED_TRACE(count);
        for (SqlQuery* query : {&calculation, &members, &periods}) {
            query->setFolder(base.databasePath());
            query->open();
        }
        Report report;
        Rsv2Print print(base.databasePath());
        print.bind(report, {&calculation, &members, &periods});
        EXPECT_EQ(print.preparePages(report, base.reportPath()), c.pages);
        EXPECT_EQ(report.pageCount(), c.pages);
        EXPECT_EQ(cutTexts(report.document()), QStringList()) << "the count of pages whose texts are whole";
        // The same report is bound again, now to queries the print opens itself for calculation 8.
        // The count must not depend on who selected the rows, nor on the pages prepared just
        // before.
        print.bind(report, 8);
        EXPECT_EQ(print.preparePages(report, base.reportPath()), c.pages) << "over the print's own rows";
    }

    // The removal is asserted, because a template left in place would give pages and make the
    // checks below fail for another reason.
    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"rsv-2.fr3"_s)));
    Report report;
    Rsv2Print print(base.databasePath());
    print.bind(report, 8);
    EXPECT_EQ(print.preparePages(report, base.reportPath()), 0) << "no template, no pages";
    EXPECT_FALSE(report.hasTemplate());
}

} // namespace
} // namespace vorn::test::rsv2_print_test

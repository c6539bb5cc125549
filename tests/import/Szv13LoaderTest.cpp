/*
 * Checks the loading of SZV-1 and SZV-3 forms from whole packets. A test builds documents, the
 * fixture wraps them in a packet and runs the loader with an option for forms already stored, and
 * the test then compares the log lines and the table rows: the form, its main and extra service
 * lines, the person and the counters. The kind chooses the packet type, the tables and the texts.
 * Loads within one test share a base, so a later one meets the persons and forms that an earlier
 * one stored.
 */
#include "import/Szv13Loader.h"

#include "platform/text/Dates.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/Szv1996Packets.h"

using namespace Qt::StringLiterals;

namespace vorn::test::szv13_loader_test {
namespace {

using namespace forms1996;
using Kind = Szv13Loader::Kind;

// Expected when a load creates this person; a load that finds him in the list does not log it.
const QString kCompleteIvanov = u"Предупреждение. Дозаполните анкетные данные для ИВАНОВ ИВАН ИВАНОВИЧ"_s;
// One text serves a bad month, a bad sum and bad sick leave, so the tests tell them apart by the
// number of lines.
const QString kEarningsWarning = u"Предупреждение. Ошибка в доходах или больничных."_s;

// The closing line of a document that was written. The log puts the document's place in the packet
// and a bar before it, as in "1|".
QString loadedLine(Kind kind)
{
    return kind == Kind::Szv3 ? u"Информация. СЗВ-3 загружена."_s : u"Информация. СЗВ-1 загружена."_s;
}

QString skippedLine(Kind kind)
{
    return kind == Kind::Szv3 ? u"Информация. СЗВ-3 пропущена."_s : u"Информация. СЗВ-1 пропущена."_s;
}

using Expected = QList<std::pair<QString, QString>>;

// Compares just the fields named, so a row may hold others. Presence is checked apart from the
// value, so a field expected to be blank must still exist in the table.
void expectFields(const Record& row, const Expected& expected)
{
    for (const auto& [field, value] : expected) {
        EXPECT_TRUE(row.contains(field)) << field.toStdString();
        EXPECT_EQ(row.value(field), value) << field.toStdString();
    }
}

// A service period with a main line and no extra ones, over the third quarter of 2001; the
// features go inside the main line.
QString line(const QString& number, const QString& features = {})
{
    return period(mainLine(number, u"01.07.2001"_s, u"30.09.2001"_s, features));
}

class Szv13Loading : public LoaderFixture {
protected:
    // The day is fixed because a new questionnaire is dated with the day of the load, which a test
    // then compares.
    void SetUp() override { setTodayForTests(QDate(2002, 1, 25)); }
    // The null date keeps the fixed day from being left to the tests that follow.
    void TearDown() override { setTodayForTests(QDate()); }

    // Runs one load over the test's base and gives the log lines of that load alone. The
    // description is the packet's own block, needed where a document takes its period from there.
    QStringList load(Kind kind, const QStringList& documents, ImportOption option, const QString& description = {})
    {
        const FormPacket packet{kind == Kind::Szv3 ? kSzv3 : kSzv1, documents, description, {}};
        return runFormLoader<Szv13Loader>(packet.bytes(), packet.type, packet.countText(), option, base.databasePath(),
                                          log, screen, kind);
    }

    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }
};

// A whole SZV-3 document of a new person: every header value, the earnings by month, the
// lines with their coefficients, and a person with no address.
TEST_F(Szv13Loading, WritesAWholeSzv3Form)
{
    // What is not set here, such as the name, the number, the period and the contributions, comes
    // from the defaults of OldDocument, and the rows below are checked against those as well.
    OldDocument document;
    // A comma and a point both serve as the decimal sign: 1200,50 is stored as 1200.5 and 100.25
    // as it stands.
    document.earnings = earnings({monthRow(u"7"_s, u"1000.00"_s, u"0.00"_s),
                                  monthRow(u"8"_s, u"1200,50"_s, u"100.25"_s),
                                  totalRow(u"2200.50"_s, u"100.25"_s)});
    document.periods = servicePeriods(
        {line(u"1"_s, el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, u"1,15"_s)),
         period(mainLine(u"2"_s, u"01.08.2001"_s, u"31.08.2001"_s,
                         el(u"Коэффициент"_s, u"1.0"_s) + el(u"ДекретДети"_s, u"ДЕТИ"_s)),
                extraLines({el(u"Коэффициент"_s, u"1.2"_s) + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ЛЕЧ"_s)}))});

    EXPECT_EQ(load(Kind::Szv3, {document}, ImportOption::Replace),
              QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + loadedLine(Kind::Szv3)}));
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});

    const QList<Record> forms = rowsOf(u"szv3.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    // The form's row gathers features from all its service lines: РКС comes from the first main
    // line, ДЕТИ from the second, ЛЕЧ from the extra line. Its koef of 1.2 is that of the extra
    // line, the last one read and also the greatest of 1.15, 1 and 1.2.
    expectFields(forms[0], {{u"num_doc"_s, u"1"_s},        {u"num"_s, u"1"_s},           {u"check"_s, u"false"_s},
                            {u"period"_s, u"2001"_s},      {u"kvartal"_s, u"3"_s},       {u"kateg"_s, u"НР"_s},
                            {u"doptarif"_s, u"АВИА"_s},    {u"tip_sved"_s, u"ИСХД"_s},   {u"money"_s, u"РУБЛЬ"_s},
                            {u"dohod"_s, u"3000"_s},       {u"strah"_s, u"840"_s},       {u"num_dog"_s, u"15/2001"_s},
                            {u"d_dog"_s, u"2001-01-10"_s}, {u"vid_vipl"_s, u"ДОГОВ"_s},  {u"sum_07"_s, u"1000"_s},
                            {u"sum_08"_s, u"1200.5"_s},    {u"netr_08"_s, u"100.25"_s},  {u"sum"_s, u"2200.5"_s},
                            {u"netr"_s, u"100.25"_s},      {u"d_zapol"_s, u"2002-01-20"_s}, {u"tip_szv"_s, u"1"_s},
                            {u"ter_us"_s, u"РКС"_s},       {u"koef"_s, u"1.2"_s},        {u"tip_stag"_s, u"1"_s},
                            {u"its_ds"_s, u"ДЕТИ"_s},      {u"v_let"_s, u"ЛЕЧ"_s}});

    const QList<Record> mains = rowsOf(u"szv3s.dbf"_s);
    ASSERT_EQ(mains.size(), 2);
    expectFields(mains[0], {{u"num_doc"_s, u"1"_s}, {u"num_doc2"_s, u"1"_s}, {u"n_zap"_s, u"1"_s},
                            {u"koef"_s, u"1.15"_s},
                            {u"ter_us"_s, u"РКС"_s}, {u"d_beg"_s, u"2001-07-01"_s}, {u"dolgn"_s, u""_s},
                            {u"dop_stag"_s, u"0"_s}});
    expectFields(mains[1],
                 {{u"num_doc2"_s, u"2"_s}, {u"n_zap"_s, u"2"_s}, {u"koef"_s, u"1"_s}, {u"its_ds"_s, u"ДЕТИ"_s}});
    const QList<Record> extras = rowsOf(u"szv3l.dbf"_s);
    ASSERT_EQ(extras.size(), 1);
    // An extra line is tied to its main line by num_doc2, here 2 for the second one, and its n_zap
    // starts from 1 under that line. It has no dates of its own in the packet and takes those of
    // the main line, 1 to 31 August.
    expectFields(extras[0], {{u"num_doc"_s, u"1"_s},       {u"num_doc2"_s, u"2"_s},       {u"n_zap"_s, u"1"_s},
                             {u"koef"_s, u"1.2"_s},        {u"v_let"_s, u"ЛЕЧ"_s},        {u"d_beg"_s, u"2001-08-01"_s},
                             {u"d_end"_s, u"2001-08-31"_s}, {u"dop_stag"_s, u"1"_s}});

    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), 1);
    // The questionnaire bears the fixed day of the load, 25 January, whereas the form above keeps
    // the day it was filled in, 20 January.
    expectFields(questionnaires[0], {{u"num"_s, u"1"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                     {u"d_zapol"_s, u"2002-01-25"_s}, {u"r_index"_s, u""_s}, {u"r_dom"_s, u""_s}});
    EXPECT_EQ(column(u"spisok.dbf"_s, u"snils"_s), QStringList{u"112-233-445 95"_s});
    // Each kind has its own counter: loading an SZV-3 leaves that of SZV-1 at 0.
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv3"_s), QStringList{u"1"_s});
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv1"_s), QStringList{u"0"_s});
}

// Every kind of information has its code in these forms, the correcting one included.
TEST_F(Szv13Loading, ShortensTheKindOfInformation)
{
    // The codes are not simply the first four letters: ОТМЕНЯЮЩАЯ gives ОТМН. The match minds the
    // case, so the last word, in small letters, gives a blank.
    const QStringList words = {u"ИСХОДНАЯ"_s, u"ПЕНСИОННАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s, u"исходная"_s};
    QStringList documents;
    for (const QString& word : words) {
        OldDocument document;
        document.kind = word;
        documents << document;
    }
    // All five documents are of one person and one quarter, yet Skip passes over none of them:
    // forms that differ in the kind of information are different forms.
    load(Kind::Szv3, documents, ImportOption::Skip);
    EXPECT_EQ(column(u"szv3.dbf"_s, u"tip_sved"_s), QStringList({u"ИСХД"_s, u"ПЕНС"_s, u"КОРР"_s, u"ОТМН"_s, u""_s}));
}

// The earnings rows by month: a month outside the year stores nothing, a value that does not
// convert warns and leaves the rest of its row; rows of other types are passed over.
TEST_F(Szv13Loading, ReadsTheEarningsByMonth)
{
    OldDocument document;
    // Months 13 and 0 are numbers, so they are dropped without a warning, while "x" brings one. A
    // row with no type, or with its type in small letters, is no monthly row, and a monthly row
    // with no month stores nothing.
    document.earnings = earnings({
        monthRow(u"1"_s, u"100"_s, u"10"_s),
        monthRow(u"12"_s, u"1200,50"_s, u"0,5"_s),
        monthRow(u"13"_s, u"999"_s, u"99"_s),
        monthRow(u"0"_s, u"999"_s, u"99"_s),
        monthRow(u"x"_s, u"999"_s, u"99"_s),
        monthRow(u"3"_s, u"300"_s, u"bad"_s),
        monthRow(u"4"_s, u"bad"_s, u"40"_s),
        el(u"СтрокаЗаработка"_s, el(u"Месяц"_s, u"5"_s) + el(u"НачисленоВсего"_s, u"500"_s)),
        earningsRow(u"месяц"_s, el(u"Месяц"_s, u"6"_s) + el(u"НачисленоВсего"_s, u"600"_s)),
        earningsRow(u"МЕСЯЦ"_s, el(u"НачисленоВсего"_s, u"700"_s)),
        earningsRow(u"МЕСЯЦ"_s, el(u"Месяц"_s, u"9"_s) + el(u"НачисленоПоБольничным"_s, u"9"_s)),
        totalRow(u"5000"_s, u"300"_s),
    });
    // Three warnings: for the month "x", the sick leave of March and the sum of April.
    EXPECT_EQ(load(Kind::Szv3, {document}, ImportOption::Add),
              QStringList({u"1|"_s + kEarningsWarning, u"1|"_s + kEarningsWarning, u"1|"_s + kEarningsWarning,
                           u"1|"_s + kCompleteIvanov, u"1|"_s + loadedLine(Kind::Szv3)}));
    const QList<Record> forms = rowsOf(u"szv3.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    QStringList sums;
    QStringList sickLeave;
    for (int month = 1; month <= 12; ++month) {
        const QString mm = QString::number(month).rightJustified(2, u'0');
        sums << forms[0].value(u"sum_"_s + mm);
        sickLeave << forms[0].value(u"netr_"_s + mm);
    }
    // March keeps its 300, since the sum is read before the bad sick leave. April has neither
    // value: its bad sum ends the row before the 40 is reached.
    EXPECT_EQ(sums, QStringList({u"100"_s, u"0"_s, u"300"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                 u"0"_s, u"1200.5"_s}));
    // September has sick leave without a sum; an absent sum is no error and does not hold back the
    // 9.
    EXPECT_EQ(sickLeave, QStringList({u"10"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"9"_s, u"0"_s,
                                      u"0"_s, u"0.5"_s}));
    // The total is stored as the packet gives it, 5000, though the stored months make 100 + 300 +
    // 1200.5 = 1600.5. The income of an SZV-3 is the document's own figure and does not follow the
    // earnings.
    expectFields(forms[0], {{u"sum"_s, u"5000"_s}, {u"netr"_s, u"300"_s}, {u"dohod"_s, u"3000"_s}});
}

// SZV-1: its own tariff name and contributions, and the income as the total earnings less the
// sick leave.
TEST_F(Szv13Loading, WritesTheSzv1IncomeFromTheEarnings)
{
    // The income comes from the total row alone: 1000 - 200 = 800 in the first case. In the third,
    // January's 50 and 5 do not stand in for the missing total, and both figures are 0.
    const struct {
        const char* name;
        QString earnings;
        QString dohod;
        QString sum;
    } cases[] = {
        {"a total row", earnings({monthRow(u"1"_s, u"50"_s, u"5"_s), totalRow(u"1000"_s, u"200"_s)}), u"800"_s,
         u"1000"_s},
        {"a total without sick leave", earnings({totalRow(u"1000,5"_s, u"0"_s)}), u"1000.5"_s, u"1000.5"_s},
        {"no total row", earnings({monthRow(u"1"_s, u"50"_s, u"5"_s)}), u"0"_s, u"0"_s},
        {"no earnings", QString(), u"0"_s, u"0"_s},
    };
    QStringList documents;
    for (const auto& c : cases) {
        OldDocument document;
        // The name of the category is longer than what is stored: its first 20 characters remain,
        // НАЕМНЫЕ РАБОТНИКИ ПО.
        document.tariff = el(u"КодКатегории"_s, u"НР"_s) + el(u"КодДополнительногоТарифа"_s, u"АВИА"_s)
                          + el(u"НазваниеКатегории"_s, u"НАЕМНЫЕ РАБОТНИКИ ПО ДОГОВОРАМ"_s);
        document.earnings = c.earnings;
        documents << document;
    }
    // All the documents share one person, quarter and kind, so Add is what gives each of them a
    // form of its own.
    const QStringList lines = load(Kind::Szv1, documents, ImportOption::Add);
    EXPECT_EQ(lines.constLast(), u"4|"_s + loadedLine(Kind::Szv1));
    const QList<Record> forms = rowsOf(u"szv1.dbf"_s);
    // The loop pairs rows with cases by index, so a differing count must end the test here.
    ASSERT_EQ(forms.size(), static_cast<qsizetype>(std::size(cases)));
    for (qsizetype i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        expectFields(forms[i], {{u"dohod"_s, cases[i].dohod},
                                {u"sum"_s, cases[i].sum},
                                {u"kateg"_s, u"НР"_s},
                                {u"kateg_n"_s, u"НАЕМНЫЕ РАБОТНИКИ ПО"_s},
                                {u"strah"_s, u"500"_s},
                                {u"strah2"_s, u"30"_s},
                                {u"period"_s, u"2001"_s},
                                {u"kvartal"_s, u"3"_s},
                                {u"tip_szv"_s, u"2"_s},
                                {u"tip_stag"_s, u"2"_s}});
    }
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv1"_s), QStringList{u"4"_s});
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv3"_s), QStringList{u"0"_s});
    EXPECT_TRUE(column(u"szv3.dbf"_s, u"num_doc"_s).isEmpty());
}

// The period of a document is its own; a document without one takes the packet's, so a packet
// without periods in its documents loaded again finds its forms.
TEST_F(Szv13Loading, TakesThePeriodOfThePacketWhenTheDocumentHasNone)
{
    // The period stands in the packet's description, while the document below has its own taken
    // out.
    const QString description =
        el(u"ПачкаСтарыхИС"_s, reportingPeriod(u"3"_s, u"2001"_s) + el(u"НачисленоВсего"_s, u"0.00"_s));
    OldDocument document;
    document.period.reset();
    EXPECT_EQ(load(Kind::Szv3, {document}, ImportOption::Replace, description),
              QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + loadedLine(Kind::Szv3)}));
    // The second load finds both the person and the form, so there is no line about the
    // questionnaire and still one row. Had the form been stored without the packet's period, this
    // search would have missed it.
    EXPECT_EQ(load(Kind::Szv3, {document}, ImportOption::Replace, description),
              QStringList{u"1|"_s + loadedLine(Kind::Szv3)});
    EXPECT_EQ(column(u"szv3.dbf"_s, u"period"_s), QStringList{u"2001"_s});
    EXPECT_EQ(column(u"szv3.dbf"_s, u"kvartal"_s), QStringList{u"3"_s});
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv3"_s), QStringList{u"1"_s});
    EXPECT_EQ(load(Kind::Szv3, {document}, ImportOption::Skip, description),
              QStringList{u"1|"_s + skippedLine(Kind::Szv3)});

    // The document's second quarter wins over the packet's third. No form is stored for that
    // quarter, so Replace adds one instead of touching the first.
    OldDocument own;
    own.period = reportingPeriod(u"2"_s, u"2001"_s);
    EXPECT_EQ(load(Kind::Szv3, {own}, ImportOption::Replace, description),
              QStringList{u"1|"_s + loadedLine(Kind::Szv3)});
    EXPECT_EQ(column(u"szv3.dbf"_s, u"kvartal"_s), QStringList({u"3"_s, u"2"_s}));
}

// The option for a form already stored, on the first form of the key: skipped, replaced by
// the packet's form without the lines it lacks, or added beside.
TEST_F(Szv13Loading, AppliesTheOptionToAStoredForm)
{
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
              {{1, u"112-233-445 95"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}});
    base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv1"_s}, {{1, 8}});
    // Forms 7 and 8 share the same key, so the test can see which of them is acted upon; strah, 1
    // or 2, tells them apart.
    base.fill(u"szv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"strah"_s},
              {{7, 1, true, 2001, 3, u"ИСХД"_s, 1.0}, {8, 1, false, 2001, 3, u"ИСХД"_s, 2.0}});
    // Form 7 has three main lines, the first and the third with an extra line each. The document
    // below has two, so a replacement must also remove lines.
    base.fill(u"szv1s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s},
              {{7, 11, 1, u"A1"_s}, {7, 12, 2, u"A2"_s}, {7, 13, 3, u"A3"_s}, {8, 14, 1, u"B1"_s}});
    base.fill(u"szv1l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s},
              {{7, 11, 1, u"A11"_s}, {7, 13, 1, u"A31"_s}});
    OldDocument document;
    document.periods = servicePeriods({period(mainLine(u"1"_s, u"01.07.2001"_s, u"31.07.2001"_s,
                                                       el(u"ПозицияСписка"_s, u"N1"_s)),
                                              extraLines({el(u"ПозицияСписка"_s, u"N11"_s)})),
                                       line(u"2"_s, el(u"ПозицияСписка"_s, u"N2"_s))});

    EXPECT_EQ(load(Kind::Szv1, {document}, ImportOption::Skip), QStringList{u"1|"_s + skippedLine(Kind::Szv1)});
    EXPECT_EQ(column(u"szv1.dbf"_s, u"strah"_s), QStringList({u"1"_s, u"2"_s}));

    EXPECT_EQ(load(Kind::Szv1, {document}, ImportOption::Replace), QStringList{u"1|"_s + loadedLine(Kind::Szv1)});
    EXPECT_EQ(column(u"szv1.dbf"_s, u"strah"_s), QStringList({u"500"_s, u"2"_s}));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"8"_s}));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"check"_s), QStringList({u"true"_s, u"false"_s}));
    EXPECT_EQ(column(u"szv1s.dbf"_s, u"kps"_s), QStringList({u"N1"_s, u"N2"_s, u"B1"_s}));
    EXPECT_EQ(column(u"szv1s.dbf"_s, u"num_doc2"_s), QStringList({u"11"_s, u"12"_s, u"14"_s}));
    EXPECT_EQ(column(u"szv1l.dbf"_s, u"kps"_s), QStringList{u"N11"_s});
    EXPECT_EQ(column(u"szv1l.dbf"_s, u"num_doc2"_s), QStringList{u"11"_s});
    // A replacement draws no new form number.
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv1"_s), QStringList{u"8"_s});

    // Added beside the others, the form takes 9, the next after the counter's 8. Its main lines go
    // on from the highest line number in the table, 14, as 15 and 16, and the extra line follows
    // its main line to 15.
    EXPECT_EQ(load(Kind::Szv1, {document}, ImportOption::Add),
              QStringList({u"1|"_s + kAddedAgain, u"1|"_s + loadedLine(Kind::Szv1)}));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"8"_s, u"9"_s}));
    EXPECT_EQ(column(u"szv1s.dbf"_s, u"num_doc2"_s), QStringList({u"11"_s, u"12"_s, u"14"_s, u"15"_s, u"16"_s}));
    EXPECT_EQ(column(u"szv1l.dbf"_s, u"num_doc2"_s), QStringList({u"11"_s, u"15"_s}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s), QStringList{u"1"_s});
}

// Values that do not convert are warned in reading order, each loader with its own texts;
// then the person line and the loaded line.
TEST_F(Szv13Loading, WarnsInReadingOrder)
{
    const QString w = u"1|Предупреждение. "_s;
    // The two kinds differ in the contributions they read and in the texts about them. A blank
    // value is warned of like a wrong one, and a blank between digits, as in 1 000, makes a sum
    // unreadable.
    const struct {
        Kind kind;
        QString snils;
        QString contributions;
        QStringList sumWarnings;
    } cases[] = {
        {Kind::Szv3, u"111-111-111 45"_s,
         el(u"СуммаЗаработкаСначалаГода"_s, u"x"_s) + el(u"СуммаВзносовСначалаГода"_s, QString()),
         {w + u"Пустая или неправильная Сумма заработка с начала года."_s,
          w + u"Пустая или неправильная Сумма взносов с начала года."_s}},
        {Kind::Szv1, u"222-222-222 90"_s, el(u"ВзносыРаботодателя"_s, u"x"_s) + el(u"ВзносыРаботника"_s, u"1 000"_s),
         {w + u"Пустая или неправильная Сумма взносов работодателя."_s,
          w + u"Пустая или неправильная Сумма взносов работника."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(loadedLine(c.kind).toStdString());
        OldDocument document;
        document.snils = c.snils;
        // Each value here fails in its own way: a Roman quarter, a letter after the year, a time
        // after the date, and 31 November, a day that does not exist.
        document.period = reportingPeriod(u"III"_s, u"2001г"_s);
        document.filled = u"20.01.2002 12:00"_s;
        document.contract = el(u"Номер"_s, u"15/2001"_s) + el(u"ДатаЗаключения"_s, u"31.11.2001"_s);
        document.contributions = c.contributions;
        document.earnings = earnings({monthRow(u"x"_s, u"1"_s, u"1"_s)});
        document.periods = servicePeriods({period(
            mainLine(u"1"_s, u"01.07.2001"_s, u"30.09.2001"_s, el(u"Коэффициент"_s, u"1,1,1"_s)),
            extraLines({el(u"Коэффициент"_s, QString())}))});
        // The year is warned of before the quarter; the lines are compared as a whole, so their
        // order counts.
        QStringList expected = {w + u"Пустой или неправильный Отчетный период."_s,
                                w + u"Пустой или неправильный квартал."_s,
                                w + u"Пустая или неправильная Дата заполнения."_s,
                                w + u"Пустая или неправильная Дата договора."_s};
        expected += c.sumWarnings;
        expected += {u"1|"_s + kEarningsWarning,
                     w + u"Пустой или неправильный Коэффициент тер.условий основного стажа."_s,
                     w + u"Пустой или неправильный Коэффициент тер.условий дополнительного стажа."_s,
                     u"1|"_s + kCompleteIvanov, u"1|"_s + loadedLine(c.kind)};
        // ИВАНОВ of the first case holds another number: the second is another ИВАНОВ.
        if (&c != &cases[0]) {
            // The line about the namesake belongs just before the last two, those about the
            // questionnaire and the loaded form.
            expected.insert(expected.size() - 2, u"1|Однофамилец с другим страховым номером: ИВАНОВ ИВАН ИВАНОВИЧ "_s
                                                     + c.snils + u". Добавлен новый сотрудник."_s);
        }
        EXPECT_EQ(load(c.kind, {document}, ImportOption::Add), expected);
        const QString table = c.kind == Kind::Szv3 ? u"szv3.dbf"_s : u"szv1.dbf"_s;
        const QList<Record> forms = rowsOf(table);
        // Both cases share the base, but each kind has its own table, so one row is right for
        // both.
        ASSERT_EQ(forms.size(), 1);
        // Bad values do not hold back the form: it is stored with zeros for the numbers and blanks
        // for the dates.
        expectFields(forms[0], {{u"period"_s, u"0"_s}, {u"kvartal"_s, u"0"_s}, {u"d_zapol"_s, QString()},
                                {u"d_dog"_s, QString()}, {u"strah"_s, u"0"_s}, {u"koef"_s, u"0"_s},
                                {u"tip_szv"_s, u"2"_s}});
    }
}

// A count the document cannot be read with ends the run there; nothing of that document is
// written, the documents before it stay.
TEST_F(Szv13Loading, StopsAtACountItCannotReadWith)
{
    const QString badCount = u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s;
    // The second argument of earnings and servicePeriods is the count the packet states, set here
    // against the rows it really has: 2 stated for one earnings row, 3 for one period.
    const struct {
        const char* name;
        QString earnings;
        QString periods;
        QString stop;
    } cases[] = {
        {"more earnings rows than present", earnings({monthRow(u"1"_s, u"1"_s, u"0"_s)}, u"2"_s), {}, badCount},
        {"earnings rows not a whole number", earnings({monthRow(u"1"_s, u"1"_s, u"0"_s)}, u"one"_s), {}, badCount},
        {"a total that is no number", earnings({totalRow(u"1000"_s, u"x"_s)}), {},
         u"Ошибка. Пустое или неправильное значение НачисленоПоБольничным. Обработка прекращена."_s},
        {"more periods than present", {}, servicePeriods({line(u"1"_s)}, u"3"_s), badCount},
        {"extra lines without a main line", {},
         servicePeriods({period({}, extraLines({el(u"ПозицияСписка"_s, u"X"_s)})), line(u"1"_s)}),
         u"Ошибка. Дополнительные строки стажа без основной строки. Обработка прекращена."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OldDocument good;
        good.periods = servicePeriods({line(u"1"_s)});
        OldDocument bad;
        // The bad document is of another person, so anything written of it would show in the list
        // of persons as well.
        bad.snils = u"999-999-999 01"_s;
        bad.family = u"ПЕТРОВ"_s;
        bad.earnings = c.earnings;
        bad.periods = c.periods;
        // The base is kept from case to case and each pass leaves one more form, so the counts are
        // taken relative to this one.
        const qsizetype formsBefore = rowsOf(u"szv3.dbf"_s).size();
        const QStringList lines = load(Kind::Szv3, {good, bad, good}, ImportOption::Add);
        // The last two lines are enough: those before them differ between the first pass, which
        // creates the person, and the later ones, which add a form beside a stored one.
        EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({u"1|"_s + loadedLine(Kind::Szv3), u"2|"_s + c.stop}));
        // A stopped run does not announce that the loading is finished.
        EXPECT_EQ(screen.told, QStringList{});
        // One form more, not two: the good document after the bad one is not loaded either.
        EXPECT_EQ(rowsOf(u"szv3.dbf"_s).size(), formsBefore + 1);
        EXPECT_EQ(column(u"szv3s.dbf"_s, u"num_doc"_s).size(), formsBefore + 1);
        EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ИВАНОВ"_s});
        // The counter has moved by one, so the refused document used up no form number.
        EXPECT_EQ(column(u"num.dbf"_s, u"num_szv3"_s), QStringList{QString::number(formsBefore + 1)});
    }
}

// Without a count the earnings have no rows, and a count of 0 reads none.
TEST_F(Szv13Loading, ReadsNoEarningsWithoutACount)
{
    // An empty count is no error, unlike the count "one" in the test above, which stops the run.
    OldDocument uncounted;
    uncounted.earnings = earnings({monthRow(u"1"_s, u"100"_s, u"0"_s), totalRow(u"100"_s, u"0"_s)}, u""_s);
    OldDocument zero;
    zero.earnings = earnings({monthRow(u"1"_s, u"100"_s, u"0"_s), totalRow(u"100"_s, u"0"_s)}, u"0"_s);
    // The last line is for document 2, so neither count has stopped the run. The rows present in
    // both documents, 100 for January and 100 in total, are left unread.
    EXPECT_EQ(load(Kind::Szv1, {uncounted, zero}, ImportOption::Add).constLast(), u"2|"_s + loadedLine(Kind::Szv1));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"sum_01"_s), QStringList({u"0"_s, u"0"_s}));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"sum"_s), QStringList({u"0"_s, u"0"_s}));
}

} // namespace
} // namespace vorn::test::szv13_loader_test

/*
 * Checks the employer boxes that go on the printed forms and the printed RSV-1 itself. The box
 * tests write keys to an ini file in a temporary folder, build the boxes from it and compare runs
 * of numbered memos as one string. The print tests seed the tables with calculation 5, add tariff
 * rows or workers as a case needs, print it and look at the page count, the row counts of the
 * datasets and the text of the PDF. The last test leaves the window out: it binds one print to one
 * report several times and reads the dataset fields directly.
 */
#include "calculations/EmployerBoxes.h"
#include "calculations/Rsv1.h"
#include "calculations/Rsv1Print.h"
#include "calculations/Rsv1Sheet.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataset.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "foundation/boxes/Boxes.h"
#include "tests/calculations/CalculationPrintFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::rsv1_print_test {
namespace {

// The boxes as memo → value, for looking boxes up by name.
QHash<QString, QString> boxMap(CalculationForm form, const IniFile& ini)
{
    QHash<QString, QString> map;
    // The date is fixed so that its boxes can be compared with 05.03.2011. If a memo were listed
    // twice, the later value would stay, because insert replaces.
    for (const BoxValue& box : employerBoxes(form, ini, QDate(2011, 3, 5)))
        map.insert(box.memo, box.value);
    return map;
}

// Joins the memos in number order, both ends included. A field with one character to a box then
// reads as its padded text, and a gap keeps its place instead of shifting what follows.
QString boxRun(const QHash<QString, QString>& map, int from, int to)
{
    QString text;
    for (int i = from; i <= to; ++i)
    {
        // "?" for a box not written, "_" for one written empty.
        const QString value = map.value(u"memo"_s + QString::number(i), u"?"_s);
        text += value.isEmpty() ? u"_"_s : value;
    }
    return text;
}

class EmployerBoxesTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Lies in the temporary folder of the test, so each test starts with no keys set. The folder
    // is declared first because its path is needed here.
    IniFile ini{QDir(folder.path()).filePath(u"base.ini"_s)};

    void set(const QString& key, const QString& value) { ASSERT_TRUE(ini.writeString(u"Rekviz"_s, key, value)); }
};

TEST_F(EmployerBoxesTest, FillsOneCharacterPerBoxFromTheDatabaseIni)
{
    set(u"INN"_s, u"7701234567"_s);
    set(u"OGRN"_s, u"1027700123456"_s);
    set(u"OGRNIP"_s, u"304770000123456"_s);
    set(u"Tel"_s, u"12-34-56"_s);
    set(u"OKVED"_s, u"52.11"_s);
    set(u"Name"_s, u"ООО РОМАШКА"_s);
    const auto boxes = boxMap(CalculationForm::Rsv1, ini);
    // Ten digits go into twelve boxes with zeros in front. The thirteen digits of OGRN get two
    // zeros in the same way to fill their fifteen boxes.
    EXPECT_EQ(boxRun(boxes, 67, 78), u"007701234567"_s);
    EXPECT_EQ(boxRun(boxes, 88, 102), u"001027700123456"_s) << "a missing Tip counts as an organisation";
    EXPECT_EQ(boxRun(boxes, 103, 117), u"12-34-56       "_s) << "a short telephone is padded with blanks";
    // Memos 131 and 134 stand where the points are and are not written. The digits of 52.11 fill
    // 129, 130, 132 and 133, while 135 and 136 are written empty, so a short code is not padded
    // with zeros.
    EXPECT_EQ(boxRun(boxes, 129, 136), u"52?11?__"_s) << "the points of the code have boxes of their own";
    EXPECT_EQ(boxRun(boxes, 5, 16), u"000000000000"_s) << "no registration number";
    EXPECT_EQ(boxes.value(u"memo33"_s), u"ООО РОМАШКА"_s);
    for (int memo = 79; memo <= 87; ++memo)
        EXPECT_FALSE(boxes.contains(u"memo"_s + QString::number(memo))) << "an empty KPP leaves the template's boxes";
    EXPECT_FALSE(boxes.contains(u"memo52"_s)) << "no TFOMS number";
    EXPECT_EQ(boxes.value(u"memo161"_s), QString()) << "the address is written even when empty";
    EXPECT_EQ(boxes.value(u"memo39"_s), u"05.03.2011"_s);
    QString date;
    // Memos 210 and 213 are passed over: the day, the month and the year have two, two and four
    // boxes.
    for (const int memo : {208, 209, 211, 212, 214, 215, 216, 217})
        date += boxes.value(u"memo"_s + QString::number(memo));
    EXPECT_EQ(date, u"05032011"_s);

    set(u"Tip"_s, u"2"_s);
    // Tip 2 switches the same boxes to OGRNIP, whose fifteen digits need no padding. Tip 1 goes
    // back to OGRN, just as a missing Tip did above.
    EXPECT_EQ(boxRun(boxMap(CalculationForm::Rsv1, ini), 88, 102), u"304770000123456"_s);
    set(u"Tip"_s, u"1"_s);
    EXPECT_EQ(boxRun(boxMap(CalculationForm::Rsv1, ini), 88, 102), u"001027700123456"_s);
}

TEST_F(EmployerBoxesTest, EachFormTakesItsOwnKeys)
{
    set(u"Reg_num"_s, u"087-102-003456"_s);
    set(u"KPP"_s, u"770101001"_s);
    set(u"TFOMS"_s, u"123"_s);
    set(u"OKPO"_s, u"12345"_s);
    set(u"SNILS"_s, u"112-233-445 95"_s);
    set(u"Year_birth"_s, u"1960"_s);
    const auto rsv1 = boxMap(CalculationForm::Rsv1, ini);
    const auto rsv2 = boxMap(CalculationForm::Rsv2, ini);
    const auto rv3 = boxMap(CalculationForm::Rv3, ini);
    // The number is stored with hyphens and has to lose them: 087-102-003456 has fourteen
    // characters, but the twelve boxes take the digits alone.
    for (const auto* boxes : {&rsv1, &rsv2, &rv3})
        EXPECT_EQ(boxRun(*boxes, 5, 16), u"087102003456"_s);
    EXPECT_EQ(boxRun(rsv1, 79, 87), u"770101001"_s);
    EXPECT_EQ(boxRun(rv3, 79, 87), u"770101001"_s);
    EXPECT_EQ(boxRun(rsv1, 52, 66), u"000000000000123"_s);
    EXPECT_FALSE(rv3.contains(u"memo52"_s)) << "RV-3 has no TFOMS number";
    EXPECT_EQ(boxRun(rsv1, 137, 146), u"0000012345"_s);
    EXPECT_FALSE(rsv2.contains(u"memo137"_s)) << "RSV-2 has no OKPO";
    // RSV-2 puts the entrepreneur's insurance number where the others have the KPP.
    QString snils;
    // The eleven digits of the number go to eleven boxes that do not follow each other, so boxRun
    // cannot read them and the list gives their order. Several of them are KPP boxes on the other
    // two forms, so a mix-up between the forms would show here.
    for (const int memo : {50, 51, 79, 81, 82, 83, 85, 86, 87, 138, 139})
        snils += rsv2.value(u"memo"_s + QString::number(memo));
    EXPECT_EQ(snils, u"11223344595"_s);
    // The birth year is spread over four separate boxes, one digit to each.
    EXPECT_EQ(boxRun(rsv2, 27, 27) + rsv2.value(u"memo36"_s) + rsv2.value(u"memo44"_s) + rsv2.value(u"memo49"_s),
              u"1960"_s);
    EXPECT_FALSE(rsv1.contains(u"memo50"_s)) << "RSV-1 has no insurance number of the employer";
}

// An RSV-1 calculation 5 with tariff rows and section 4.1 workers, printed from its list.
class Rsv1PrintTest : public CalculationPrintFixture {
protected:
    void SetUp() override
    {
        CalculationPrintFixture::SetUp();
        installTemplate(u"rsv-1.fr3"_s);
        base.fill(u"rsv1.dbf"_s,
                  {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"kol_list"_s, u"s_100_3"_s,
                   u"s_120_3"_s, u"s_241_3"_s, u"s_341_3"_s, u"s_140_3"_s, u"s_510_3"_s, u"s_520_3"_s, u"s_421_3"_s,
                   u"s_422_3"_s},
                  {{5, u"2010"_s, 6, 1, u"01"_s, 2, 1000, 55, 2600, 30, 700, 900, 250, 3, 5}});
    }

    // Tariff rows i = from .. to - 1, each with its own code.
    void addTariffRows(int from, int to) const
    {
        const QStringList codes = {u"01"_s, u"05"_s, u"07"_s};
        for (int i = from; i < to; ++i)
            base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s, u"s_201_3"_s, u"s_202_3"_s, u"s_211_3"_s, u"s_241_3"_s},
                      {{5, codes.at(i), 10000 + i, 4000, 300, 2600}});
    }

    std::optional<Printed> print() { return CalculationPrintFixture::print<TfRsv1>(); }
};

TEST_F(Rsv1PrintTest, PrintsTheFormWithTheEditorsDerivedLinesAndTheWorkersAmongTheBlankRows)
{
    // Nearly all the checks here read the text of the PDF, so the whole test is skipped without
    // the tool.
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    addTariffRows(0, 2);
    // The workers are stored out of alphabetical order and one belongs to calculation 6, so both
    // the sorting and the selection by number show in the print.
    base.fill(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"sum0"_s},
              {{5, u"ЯКОВЛЕВ"_s, u"ЯКОВ"_s, 1234}, {5, u"АНТОНОВ"_s, u"АНТОН"_s, 4321}, {6, u"ЧУЖОЙ"_s, u"ИВАН"_s, 1}});
    const auto printed = print();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    const QString& text = printed->text;
    EXPECT_EQ(printed->rows.value(u"frxDBDataset3"_s), 3) << "the two workers and the blank row of empty.dbf";
    // The title of the form whole, over its four lines.
    EXPECT_TRUE(text.simplified().contains(
        u"в Федеральный фонд обязательного медицинского страхования и территориальные фонды обязательного медицинского "
        "страхования плательщиками страховых взносов, производящими выплаты и иные вознаграждения физическим лицам"_s))
        << text.toStdString();

    // The editor's arithmetic over the same row.
    Rsv1Sheet sheet;
    for (const auto& [cell, value] : {std::pair{u"S_100_3"_s, 1000}, {u"S_120_3"_s, 55}, {u"S_341_3"_s, 30},
                                      {u"S_140_3"_s, 700}, {u"S_510_3"_s, 900}, {u"S_520_3"_s, 250}})
        sheet.assign(cell, value);
    Rsv1Sheet::TariffTotals totals{};
    totals.at(std::size_t(Rsv1Sheet::totalIndex(241, 3))) = 2600;
    sheet.setTariffTotals(totals);
    // Taking the expected texts from the sheet ties the print to the editor: a rule changed in
    // only one of them fails here.
    for (const QString& cell : {u"S_110_3"_s, u"S_130_3"_s, u"S_150_3"_s, u"S_530_3"_s})
        EXPECT_TRUE(text.contains(sheet.text(cell))) << cell.toStdString() << " " << sheet.text(cell).toStdString();
    EXPECT_EQ(sheet.text(u"S_130_3"_s), u"3685"_s) << "1000 + (2600 + 30) + 55";
    // Each tariff row's block: 200 = 201 + 202, 220 = 201 - 211.
    for (const QString& value : {u"14000"_s, u"14001"_s, u"9700"_s, u"9701"_s})
        EXPECT_TRUE(text.contains(value)) << value.toStdString();

    // A missing name gives -1, which would still count as lying before the other name, so the
    // first position is checked on its own.
    const qsizetype antonov = text.indexOf(u"АНТОНОВ"_s);
    const qsizetype yakovlev = text.indexOf(u"ЯКОВЛЕВ"_s);
    EXPECT_GE(antonov, 0);
    EXPECT_GT(yakovlev, antonov) << "sorted by surname";
    EXPECT_FALSE(text.contains(u"ЧУЖОЙ"_s)) << "a worker of another calculation";
    // The number may come out of the PDF with a blank between its boxes or run together, so both
    // forms are accepted.
    EXPECT_TRUE(text.contains(u"0 0 7 7 0 1 2 3 4 5 6 7"_s) || text.contains(u"007701234567"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"05.03.2011"_s));
}

TEST_F(Rsv1PrintTest, PrintsTheTitleAndTheSectionsAsThePaperFormHasThem)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    addTariffRows(0, 1);
    const auto printed = print();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    // The title page also states the number of pages, checked below as 5, so the test stops here
    // if the count differs.
    ASSERT_EQ(printed->pages, 5);
    const QString& text = printed->text;
    // Line breaks become single blanks here, so a heading that wraps on the page can still be
    // found. The checks that go line by line need the text as it was.
    const QString flat = text.simplified();

    EXPECT_TRUE(text.contains(u"Номер корректировки 001"_s)) << "the correction number in three digits";
    EXPECT_TRUE(text.contains(u"Отчетный период (код) 06"_s)) << "the period code in two digits";
    EXPECT_TRUE(text.contains(u"Расчет представлен на (страниц) 5"_s)) << "the pages of the calculation";
    EXPECT_TRUE(text.contains(u"Количество листов подтверждающих документов 2"_s));

    for (const QString& heading :
         {u"Раздел 3. Расчет страховых взносов по пониженному тарифу в отношении отдельных работников"_s,
          u"3.1. В отношении выплат в пользу работников, являющимися инвалидами I,II или III группы"_s,
          u"3.2. В отношении выплат в пользу работников, занятых в деятельности, облагаемой ЕНВД"_s,
          u"Раздел 5. Сведения о состоянии задолженности (переплаты) на обязательное пенсионное страхование, "
          "образовавшееся по состоянию на 31 декабря 2009 года"_s})
        EXPECT_TRUE(flat.contains(heading)) << heading.toStdString();
    EXPECT_LT(flat.indexOf(u"3.1. В отношении"_s), flat.indexOf(u"3.2. В отношении"_s));
    const qsizetype section41 = flat.indexOf(u"Раздел 4.1."_s);
    EXPECT_GE(section41, 0);
    EXPECT_LT(section41, flat.indexOf(u"Раздел 4.2."_s)) << "section 4.1 before 4.2";
    EXPECT_LT(flat.indexOf(u"Раздел 4.2."_s), flat.indexOf(u"Раздел 5."_s));

    // Every row of sections 3, 4.2 and 5 carries the name of its line before its code.
    QList<int> codes{300, 301, 302, 310, 311, 312, 314, 315, 316, 317, 318, 320, 321, 330, 341, 342, 343,
                     344, 350, 351, 352, 360, 361, 362, 363, 364, 365, 370, 371, 380, 391, 392, 393, 394};
    for (int code = 421; code <= 429; ++code)
        codes << code;
    codes << 510 << 520 << 530;
    for (const int code : codes) {
        // Matches one line of the page: some text, the code, then one or more numbers up to the
        // end of the line, each with an optional sign and decimals. The multiline option lets ^
        // and $ match at every line. If the row has no name, the capture is empty or holds no
        // word, and the next check fails because it wants three Cyrillic letters in a row.
        const QRegularExpression row(u"^(.*\\S) %1 -?\\d+(?:\\.\\d+)?(?: -?\\d+(?:\\.\\d+)?)* ?$"_s.arg(code),
                                     QRegularExpression::MultilineOption);
        const QString name = row.match(text).captured(1);
        EXPECT_TRUE(name.contains(QRegularExpression(u"[А-Яа-я]{3}"_s))) << code << ": \"" << name.toStdString() << "\"";
    }
    EXPECT_TRUE(text.contains(u"Остаток задолженности (переплаты) на начало расчетного периода 510 900"_s));

    // The shares with five decimals, also where the whole is 0.
    EXPECT_EQ(lineValues(text, 423), u"166.66667 0.00000 0.00000 0.00000"_s) << "5 / 3 x 100";
    EXPECT_EQ(lineValues(text, 429), u"0.00000 0.00000 0.00000 0.00000"_s);
}

TEST_F(Rsv1PrintTest, APageForEachTariffRowAsOnThePaperForm)
{
    addTariffRows(0, 1);
    const auto one = print();
    ASSERT_TRUE(one) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(one->pages, 5) << "title, sections 1, 2, 3 and 4-5";
    EXPECT_EQ(one->rows.value(u"frxDBDataset3"_s), 1) << "no workers: the blank row alone";
    // The rows are added to the one already there, so the calculation now has three, and the count
    // goes from 5 pages to 5 + 2 = 7.
    addTariffRows(1, 3);
    const auto three = print();
    ASSERT_TRUE(three);
    EXPECT_EQ(three->pages, 7) << "a section-2 page for each of the three tariff rows";

    QList<QVariantList> workers;
    // The numbers have two digits, so the order by surname is also the order by number. РАБОТНИК59
    // is then the last worker, the one that would be lost if the section stopped at the end of its
    // sheet.
    for (int i = 0; i < 60; ++i)
        workers.append({5, u"РАБОТНИК%1"_s.arg(i, 2, 10, QChar(u'0')), u"ИВАН"_s, 100 + i});
    base.fill(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"sum0"_s}, workers);
    const auto long41 = print();
    ASSERT_TRUE(long41);
    EXPECT_EQ(long41->pages, 8) << "section 4.1 goes on over a further sheet";
    // Only the text needs pdftotext; the page and row counts above are checked without it.
    if (havePdfText()) {
        EXPECT_TRUE(long41->text.contains(u"РАБОТНИК59"_s));
        EXPECT_EQ(long41->text.count(u"Страница 8 формы РСВ-1 ПФР"_s), 1);
    }
}

TEST_F(Rsv1PrintTest, AMissingTemplateOrTableIsReportedAndNothingIsShown)
{
    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"rsv-1.fr3"_s)));
    // The answer is queued before the print that raises the message box.
    ui.boxes().push(box::accept);
    EXPECT_FALSE(print());
    EXPECT_TRUE(ui.boxes().lastText().contains(u"rsv-1.fr3"_s)) << ui.boxes().lastText().toStdString();

    // The template is put back so that the next failure can come from the missing table alone.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/rsv-1.fr3"_s),
                            QDir(base.reportPath()).filePath(u"rsv-1.fr3"_s)));
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"empty.dbf"_s)));
    ui.boxes().push(box::accept);
    EXPECT_FALSE(print());
    EXPECT_TRUE(ui.boxes().lastText().contains(u"empty"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
}

// A print bound once more, as the export windows bind theirs for each packet, shows the lines
// of the calculation bound last, though its rows stand where the previous one's stood.
TEST_F(Rsv1PrintTest, APrintBoundAgainShowsTheLinesOfTheCalculationBoundLast)
{
    base.fill(u"rsv1.dbf"_s, {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"s_100_3"_s},
              {{6, u"2010"_s, 6, 0, u"01"_s, 7}});
    addTariffRows(0, 1);
    base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s, u"s_201_3"_s}, {{6, u"01"_s, 40}});
    Report report;
    Rsv1Print print(base.databasePath());
    // Reads one field of a dataset as a whole number. A dataset that is absent or of another type
    // gives -1 and a missing value gives 0; no case expects either number, so neither can pass for
    // a result.
    const auto line = [&report](const QString& dataset, const QString& field) {
        auto* rows = qobject_cast<UserDataset*>(report.dataset(dataset));
        return rows ? rows->lookup(field).value_or(QVariant()).toLongLong() : -1;
    };
    const struct {
        qint64 numDoc;
        qint64 line130; // 100 + tariff totals + 120
        qint64 line200; // of the first tariff row: 201 + 202
    } cases[] = {{5, 1000 + 2600 + 30 + 55, 14000}, {6, 7, 40}, {5, 3685, 14000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numDoc);
        print.bind(report, c.numDoc);
        EXPECT_EQ(line(u"frxDBDataset2"_s, u"s_130_3"_s), c.line130);
        EXPECT_EQ(line(u"frxDBDataset4"_s, u"S_200_3"_s), c.line200);
    }
}

} // namespace
} // namespace vorn::test::rsv1_print_test

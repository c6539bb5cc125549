/*
 * Builds reports from small templates written as XML, or from fixture files, prepares them over
 * datasets in memory, in dBase tables or walked by callbacks, and compares the text lines of the
 * resulting pages. A test registers datasets by name, links details to masters or keeps them in
 * step itself, sets the template and calls prepare, after which pages, texts and unknown names can
 * be read. Later tests look at geometry instead: page breaks, stretched bands, and texts that
 * shrink or are cut. The helpers templateOf, band and lines carry most of the cases.
 */
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "platform/report/UserDataset.h"
#include "platform/ui/DataGrid.h"
#include "tests/platform/report/ReportFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace report_test {
namespace {

// A one-page template (A4, 10 mm margins) whose only page holds the given bands.
ReportTemplate templateOf(const QString& bands)
{
    // Paper size and margins are in millimetres, while the bands inside give their places in
    // report units; kUnitsPerMm converts between the two.
    const QString xml = QStringLiteral(
        "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
        "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">%1"
        "</TfrxReportPage></TfrxReport>").arg(bands);
    auto report = parseTemplate(xml.toUtf8());
    // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing. After a failure
    // the caller goes on with an empty template.
    EXPECT_TRUE(report.has_value());
    return report.value_or(ReportTemplate{});
}

// A band with one memo spanning it.
QString band(const QString& type, int top, const QString& dataset, const QString& text, int height = 20,
             const QString& extra = {})
{
    // The names come from the top: a band at 10 is B10 and its memo M10, and some tests use these
    // names, so tops within one template should differ. The text is escaped, because expressions
    // carry quotes and angle brackets that would end the attribute. The extra part goes in raw, as
    // it holds whole attributes such as RowCount="1". The last three values are put in by one
    // call, so a percent sign in one of them is not taken for a place marker.
    return QStringLiteral("<%1 Name=\"B%2\" Top=\"%2\" Height=\"%3\" DataSetName=\"%4\" %5>"
                          "<TfrxMemoView Name=\"M%2\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"%3\" Text=\"%6\"/></%1>")
        .arg(type)
        .arg(top)
        .arg(height)
        .arg(dataset, extra, text.toHtmlEscaped());
}

// Joins the pages into one list, so a test need not know where the pages break. A page without
// text still gives one empty line.
QStringList lines(const Report& report)
{
    QStringList all;
    for (const QString& page : report.pageTexts())
        all << page.split(u'\n');
    return all;
}

TEST(Report, PreparesTheSampleWithAddedReplacedAndEmptiedMemos)
{
    auto persons = test::persons(3);
    // Person i has i % 3 periods, so the three persons have one, two and none.
    auto periods = test::periods(3);
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    // Registered in capitals but linked and used in the template in another case: dataset names
    // match whatever their case.
    report.setDataset(QStringLiteral("FRXDBDATASET2"), periods.get());
    report.setMasterLink(QStringLiteral("frxDBDataset2"), {QStringLiteral("num")}, {QStringLiteral("num")});
    // Returning no value says that the name is not known here, which is not the same as answering
    // with an empty text.
    report.setVariableHandler([](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"ISPOLNITEL", Qt::CaseInsensitive) == 0)
            return QStringLiteral("Петрова А.А.");
        return std::nullopt;
    });
    ASSERT_TRUE(report.loadFromFile(test::sampleTemplate()));

    // Memo changes come after loading, since they act on the loaded template, and before prepare,
    // which prints them.
    EXPECT_TRUE(report.addMemoLine(QStringLiteral("MEMO2"), QStringLiteral("087-001-000001")));
    EXPECT_TRUE(report.setMemoText(QStringLiteral("memo4"), QStringLiteral("ООО \"Ромашка\"")));
    EXPECT_TRUE(report.clearMemo(QStringLiteral("memo5")));
    EXPECT_TRUE(report.addMemoLine(QStringLiteral("memo95"), QStringLiteral("Директор")));
    EXPECT_TRUE(report.addMemoLine(QStringLiteral("memo95"), QStringLiteral("Сидоров С.С.")));
    // A memo that the template lacks is refused, so a caller can tell that its text went nowhere.
    EXPECT_FALSE(report.addMemoLine(QStringLiteral("memo999"), QStringLiteral("x")));
    EXPECT_EQ(report.memoText(QStringLiteral("memo95")), QStringLiteral("Руководитель:\nДиректор\nСидоров С.С."));

    EXPECT_EQ(report.prepare(), 1);
    ASSERT_EQ(report.pageCount(), 1);
    // The sums are 1000 * person + period number, so the second period of person 2 gives 2 002.00.
    // Person 3 has no periods and therefore neither period lines nor the closing line about them.
    // The periods are stored in another order, so it is the link that brings them under their
    // persons.
    const QString expected = QStringLiteral(
        "Список застрахованных лиц\n"
        "Регистрационный номер:\n087-001-000001 ООО \"Ромашка\"\n"
        "Фамилия, имя, отчество СНИЛС\n"
        "Фамилия1 Имя1 000-000-001 00\n"
        "период 01.01.2010 - 28.01.2010 1 001.00\n"
        "Периоды лица 000-000-001 00 перечислены.\n"
        "Фамилия2 Имя2 000-000-002 00\n"
        "период 01.01.2010 - 28.01.2010 2 001.00\n"
        "период 01.02.2010 - 28.02.2010 2 002.00\n"
        "Периоды лица 000-000-002 00 перечислены.\n"
        "Фамилия3 Имя3 000-000-003 00\n"
        "Список составил: Петрова А.А.\n"
        "Руководитель:\nДиректор\nСидоров С.С.\n"
        "Лист 1 из 1");
    EXPECT_EQ(report.pageTexts().value(0).toStdString(), expected.toStdString());
    EXPECT_EQ(report.unknownNames(), QStringList());
}

TEST(Report, NamesThatNothingAnswersAreReported)
{
    auto persons = test::persons(2);
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    report.setVariable(QStringLiteral("Ispolnitel"), QStringLiteral("Петрова"));
    // The template mixes names that are answered with names that are not: "famly" is not a field
    // of the persons, the second dataset is not registered, and two variables have no value.
    // "ispolnitel" is found although it was set with a capital letter.
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxMasterData"), 0, QStringLiteral("frxDBDataset1"),
             QStringLiteral("[frxDBDataset1.\"famly\"] [frxDBDataset1.\"name\"] [frxDBDataset2.\"num\"]"))
        + band(QStringLiteral("TfrxReportSummary"), 40, QString(),
               QStringLiteral("[ispolnitel] [Podpisal] [IIF(1 > 0, 'да', Otmetka)]"))));
    report.prepare();
    // Names come in the order in which they are first met, once each, although the master band
    // prints two rows. Otmetka is listed even though 1 > 0 selects the other branch of the IIF, so
    // a name does not escape notice by standing in a branch that is not taken.
    EXPECT_EQ(report.unknownNames(), (QStringList{QStringLiteral("frxDBDataset1.famly"), QStringLiteral("frxDBDataset2.num"),
                                                  QStringLiteral("Podpisal"), QStringLiteral("Otmetka")}));
    // The unanswered fields print as nothing, but the spaces around the name remain.
    EXPECT_EQ(lines(report).value(0), QStringLiteral(" Имя1 "));

    // A new preparation starts over.
    report.setTemplate(templateOf(band(QStringLiteral("TfrxReportTitle"), 0, QString(), QStringLiteral("[Date]"))));
    report.prepare();
    EXPECT_EQ(report.unknownNames(), QStringList());
}

TEST(Report, DetailKeptInStepByTheOwnerOfTheDatasets)
{
    auto persons = test::persons(3);
    auto periods = test::periods(3);
    // The range below is set over this index, so the index has to come first.
    periods->setIndexFields({QStringLiteral("num")});
    // As the windows do: each move of the master ranges the detail to the master's key.
    QObject::connect(persons.get(), &Dataset::afterScroll, periods.get(), [&] {
        const QVariant num = persons->value(QStringLiteral("num"));
        // The same key as both ends leaves exactly the periods of this person; for person 3 the
        // range is empty.
        periods->setRange({num}, {num});
    });
    // No master link is set here: the detail walks whatever rows the range leaves after each move
    // of the master.
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    report.setDataset(QStringLiteral("frxDBDataset2"), periods.get());
    ASSERT_TRUE(report.loadFromFile(test::sampleTemplate()));
    report.prepare();
    const QStringList text = lines(report);
    const qsizetype second = text.indexOf(QStringLiteral("Фамилия2 Имя2 000-000-002 00"));
    // Without this check a missing line would give -1, and the checks below would read from the
    // start of the list.
    ASSERT_GE(second, 0);
    EXPECT_EQ(text.value(second + 1), QStringLiteral("период 01.01.2010 - 28.01.2010 2 001.00"));
    EXPECT_EQ(text.value(second + 2), QStringLiteral("период 01.02.2010 - 28.02.2010 2 002.00"));
    EXPECT_EQ(text.value(second + 3), QStringLiteral("Периоды лица 000-000-002 00 перечислены."));
    EXPECT_EQ(text.value(second + 4), QStringLiteral("Фамилия3 Имя3 000-000-003 00"));
    // An unanswered variable prints empty.
    EXPECT_TRUE(text.contains(QStringLiteral("Список составил: ")));
}

TEST(Report, NestsThreeLevelsAndSiblingDetailsWithHeadersAndFooters)
{
    // Documents, their main periods, the extra periods of each main period, and beside the
    // periods a list of totals of the document.
    MemDataset docs({{QStringLiteral("npp"), FieldType::Integer, 4, 0, {}}});
    docs.setRows({{1}, {2}});
    MemDataset mains({{QStringLiteral("npp"), FieldType::Integer, 4, 0, {}},
                      {QStringLiteral("id"), FieldType::Integer, 4, 0, {}}});
    // Main 11 of document 1 stands after main 20 of document 2, so printing in stored order
    // without matching would mix the documents.
    mains.setRows({{1, 10}, {2, 20}, {1, 11}});
    MemDataset extras({{QStringLiteral("id"), FieldType::Integer, 4, 0, {}},
                       {QStringLiteral("code"), FieldType::String, 10, 0, {}}});
    // The row with id 99 has no main period and must not be printed under any.
    extras.setRows({{11, QStringLiteral("ZZ")}, {10, QStringLiteral("XX")}, {10, QStringLiteral("YY")}, {99, QStringLiteral("lost")}});
    MemDataset totals({{QStringLiteral("npp"), FieldType::Integer, 4, 0, {}},
                       {QStringLiteral("sum"), FieldType::Float, 10, 2, {}}});
    // Document 1 has no totals, which shows what becomes of the footer of a detail without rows.
    totals.setRows({{2, 5.5}});

    Report report;
    report.setDataset(QStringLiteral("docs"), &docs);
    report.setDataset(QStringLiteral("mains"), &mains);
    report.setDataset(QStringLiteral("extras"), &extras);
    report.setDataset(QStringLiteral("totals"), &totals);
    report.setMasterLink(QStringLiteral("mains"), {QStringLiteral("npp")}, {QStringLiteral("npp")});
    report.setMasterLink(QStringLiteral("extras"), {QStringLiteral("id")}, {QStringLiteral("id")});
    report.setMasterLink(QStringLiteral("totals"), {QStringLiteral("npp")}, {QStringLiteral("npp")});
    // The footers find their bands like this: the one at 80 goes to extras and the one at 90 to
    // mains, as extras has its footer by then. After totals at 110, the footer at 130 is for
    // totals and the one at 150 is left for docs. The header at 30 goes with mains, the data band
    // below it.
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("docs"), QStringLiteral("doc [docs.\"npp\"]"))
        + band(QStringLiteral("TfrxHeader"), 30, {}, QStringLiteral("periods:"))
        + band(QStringLiteral("TfrxDetailData"), 50, QStringLiteral("mains"), QStringLiteral("main [mains.\"id\"]"))
        + band(QStringLiteral("TfrxSubdetailData"), 70, QStringLiteral("extras"), QStringLiteral("extra [extras.\"code\"]"))
        + band(QStringLiteral("TfrxFooter"), 80, {}, QStringLiteral("end of extras"))
        + band(QStringLiteral("TfrxFooter"), 90, {}, QStringLiteral("end of periods"))
        + band(QStringLiteral("TfrxDetailData"), 110, QStringLiteral("totals"), QStringLiteral("total [totals.\"sum\"]"))
        + band(QStringLiteral("TfrxFooter"), 130, {}, QStringLiteral("end of totals"))
        + band(QStringLiteral("TfrxFooter"), 150, {}, QStringLiteral("end of documents"))));
    report.prepare();
    // A footer belongs to the nearest data band above it that has none yet.
    EXPECT_EQ(lines(report), (QStringList{
        QStringLiteral("doc 1"), QStringLiteral("periods:"), QStringLiteral("main 10"), QStringLiteral("extra XX"),
        QStringLiteral("extra YY"), QStringLiteral("end of extras"), QStringLiteral("main 11"), QStringLiteral("extra ZZ"),
        QStringLiteral("end of extras"), QStringLiteral("end of periods"),
        QStringLiteral("doc 2"), QStringLiteral("periods:"), QStringLiteral("main 20"), QStringLiteral("end of periods"),
        QStringLiteral("total 5.5"), QStringLiteral("end of totals"), QStringLiteral("end of documents")}));
}

TEST(Report, AFourthLevelRunsForEachRowOfTheThirdAndALaterDetailReturnsToTheMaster)
{
    // Documents, their organisations, the main lines of each organisation, the extra lines of
    // each main line, and after them a list of totals of the document.
    const auto integers = [](std::initializer_list<const char*> names) {
        QList<FieldDef> fields;
        for (const char* name : names)
            fields.append({QString::fromLatin1(name), FieldType::Integer, 4, 0, {}});
        return fields;
    };
    MemDataset docs(integers({"npp"}));
    docs.setRows({{1}, {2}});
    MemDataset orgs(integers({"npp", "org"}));
    orgs.setRows({{1, 10}, {1, 11}, {2, 20}});
    MemDataset mains(integers({"org", "line"}));
    mains.setRows({{10, 100}, {11, 110}, {10, 101}, {20, 200}});
    MemDataset extras(integers({"line", "extra"}));
    extras.setRows({{101, 2}, {100, 1}, {101, 3}, {999, 9}});
    MemDataset totals(integers({"npp", "sum"}));
    totals.setRows({{1, 7}, {2, 8}});

    Report report;
    const std::pair<const char*, Dataset*> datasets[] = {
        {"docs", &docs}, {"orgs", &orgs}, {"mains", &mains}, {"extras", &extras}, {"totals", &totals}};
    for (const auto& [name, dataset] : datasets)
        report.setDataset(QString::fromLatin1(name), dataset);
    // A link names the detail and the key fields but no master; the master comes from the nesting
    // of the bands in the template.
    report.setMasterLink(QStringLiteral("orgs"), {QStringLiteral("npp")}, {QStringLiteral("npp")});
    report.setMasterLink(QStringLiteral("mains"), {QStringLiteral("org")}, {QStringLiteral("org")});
    report.setMasterLink(QStringLiteral("extras"), {QStringLiteral("line")}, {QStringLiteral("line")});
    report.setMasterLink(QStringLiteral("totals"), {QStringLiteral("npp")}, {QStringLiteral("npp")});
    // Bands run from master to detail, subdetail and the fourth level. The second detail band then
    // returns to the level right under the documents, so totals print once per document and not
    // once per organisation or line. The header at 60 goes with extras and the one at 90 with
    // totals.
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("docs"), QStringLiteral("doc [docs.\"npp\"]"))
        + band(QStringLiteral("TfrxDetailData"), 30, QStringLiteral("orgs"), QStringLiteral("org [orgs.\"org\"]"))
        + band(QStringLiteral("TfrxSubdetailData"), 50, QStringLiteral("mains"), QStringLiteral("main [mains.\"line\"]"))
        + band(QStringLiteral("TfrxHeader"), 60, {}, QStringLiteral("extras:"))
        + band(QStringLiteral("TfrxDataBand4"), 70, QStringLiteral("extras"), QStringLiteral("extra [extras.\"extra\"]"))
        + band(QStringLiteral("TfrxFooter"), 80, {}, QStringLiteral("end of extras"))
        + band(QStringLiteral("TfrxHeader"), 90, {}, QStringLiteral("totals:"))
        + band(QStringLiteral("TfrxDetailData"), 110, QStringLiteral("totals"), QStringLiteral("total [totals.\"sum\"]"))));
    report.prepare();
    // Main 110 and main 200 have no extras, so neither the header nor the footer of that level
    // appears under them. Totals follow the last organisation of their document.
    EXPECT_EQ(lines(report), (QStringList{
        QStringLiteral("doc 1"), QStringLiteral("org 10"), QStringLiteral("main 100"), QStringLiteral("extras:"),
        QStringLiteral("extra 1"), QStringLiteral("end of extras"), QStringLiteral("main 101"), QStringLiteral("extras:"),
        QStringLiteral("extra 2"), QStringLiteral("extra 3"), QStringLiteral("end of extras"), QStringLiteral("org 11"),
        QStringLiteral("main 110"), QStringLiteral("totals:"), QStringLiteral("total 7"),
        QStringLiteral("doc 2"), QStringLiteral("org 20"), QStringLiteral("main 200"), QStringLiteral("totals:"),
        QStringLiteral("total 8")}));
}

TEST(Report, FootersAndSummaryShowTotalsOfTheirDataBands)
{
    auto persons = test::persons(3);
    auto periods = test::periods(3);
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    report.setDataset(QStringLiteral("frxDBDataset2"), periods.get());
    report.setMasterLink(QStringLiteral("frxDBDataset2"), {QStringLiteral("num")}, {QStringLiteral("num")});
    // The footer at 50 closes the periods of one person and starts again for the next: person 2
    // gives (2001 * 2 + 2002 * 2) / 2 = 4003. The footer at 70 closes the persons; SUM(1) adds one
    // per row, and B10 names the master band, so the numbers add up to 1 + 2 + 3 = 6.
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("frxDBDataset1"), QStringLiteral("[frxDBDataset1.\"family\"]"))
        + band(QStringLiteral("TfrxDetailData"), 30, QStringLiteral("frxDBDataset2"), QStringLiteral("[frxDBDataset2.\"summa\"]"))
        + band(QStringLiteral("TfrxFooter"), 50, {}, QStringLiteral("всего [SUM(<frxDBDataset2.\"summa\"> * 2) / 2]"))
        + band(QStringLiteral("TfrxFooter"), 70, {}, QStringLiteral("лиц [SUM(1)], номеров [SUM(<frxDBDataset1.\"num\">, B10)]"))
        + band(QStringLiteral("TfrxReportSummary"), 90, {}, QStringLiteral("итого [SUM(1)]"))));
    report.prepare();
    // Person 3 has no periods and so gets no total line, not even a zero.
    EXPECT_EQ(lines(report), (QStringList{QStringLiteral("Фамилия1"), QStringLiteral("1001"), QStringLiteral("всего 1001"),
                                          QStringLiteral("Фамилия2"), QStringLiteral("2001"), QStringLiteral("2002"),
                                          QStringLiteral("всего 4003"), QStringLiteral("Фамилия3"),
                                          QStringLiteral("лиц 3, номеров 6"), QStringLiteral("итого 3")}));
}

TEST(Report, HiddenMemoSwitchesALineOfTheTemplate)
{
    // The form prints the position line only when the program puts "1" into memo59.
    auto persons = test::persons(1);
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    // Written by hand, since band() makes a single memo and this band needs two. The expression
    // sits in an XML attribute, so its angle brackets and quotes are entities.
    report.setTemplate(templateOf(QStringLiteral(
        "<TfrxMasterData Name=\"B\" Top=\"10\" Height=\"20\" DataSetName=\"frxDBDataset1\">"
        "<TfrxMemoView Name=\"Memo59\" Visible=\"False\" Width=\"20\" Height=\"20\" Text=\"\"/>"
        "<TfrxMemoView Name=\"Memo1\" Width=\"300\" Height=\"20\" "
        "Text=\"[IIF(&lt;memo59&gt; = '1', 'Должность: ' + &lt;frxDBDataset1.&quot;name&quot;&gt;, '')]\"/>"
        "</TfrxMasterData>")));
    report.prepare();
    // The page is still made although nothing on it has text.
    EXPECT_EQ(report.pageTexts(), QStringList{QString()});
    // A line added to an empty memo must become its whole text, without a leading line break, or
    // the comparison with '1' would fail. The hidden memo is read by name but its "1" is not
    // printed, as the next result shows.
    report.addMemoLine(QStringLiteral("memo59"), QStringLiteral("1"));
    report.prepare();
    EXPECT_EQ(report.pageTexts(), QStringList{QStringLiteral("Должность: Имя1")});
}

TEST(Report, UserDataCountsRowsForTheVariableHandler)
{
    // A list template over a plain counted user dataset; the handler answers by its position.
    const QStringList families = {QStringLiteral("Антонов"), QStringLiteral("Борисов"), QStringLiteral("Васильев")};
    UserDataset userData;
    userData.setRowCount(static_cast<int>(families.size()));
    Report report;
    report.setDataset(QStringLiteral("UserData"), &userData);
    // The handler is asked while the report stands on a row, so the dataset's position selects the
    // name. An index outside the list would give an empty text.
    report.setVariableHandler([&](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"family", Qt::CaseInsensitive) == 0)
            return families.value(userData.position());
        return std::nullopt;
    });
    // The counted dataset has no value handler, so its field "x" prints nothing between the
    // parentheses.
    report.setTemplate(templateOf(band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("UserData"),
                                       QStringLiteral("[Family] ([UserData.\"x\"])"))));
    report.prepare();
    EXPECT_EQ(lines(report), (QStringList{QStringLiteral("Антонов ()"), QStringLiteral("Борисов ()"),
                                          QStringLiteral("Васильев ()")}));

    // A count of zero gives one page without text, not a report without pages.
    userData.setRowCount(0);
    report.prepare();
    EXPECT_EQ(report.pageTexts(), QStringList{QString()});
}

TEST(Report, FooterSumsAVariableAnsweredOnlyOnItsRows)
{
    const QList<double> sums = {100.5, 200.25};
    UserDataset userData;
    userData.setRowCount(static_cast<int>(sums.size()));
    Report report;
    report.setDataset(QStringLiteral("UserData"), &userData);
    // After the last row the position equals the size of the list and the handler has no answer.
    // The footer is printed at that moment, so its total has to come from values gathered on the
    // rows: 100.5 + 200.25 = 300.75.
    report.setVariableHandler([&](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"sum1", Qt::CaseInsensitive) != 0 || userData.position() >= sums.size())
            return std::nullopt;
        return sums.at(userData.position());
    });
    report.setTemplate(templateOf(band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("UserData"),
                                       QStringLiteral("[sum1]"))
                                  + band(QStringLiteral("TfrxFooter"), 30, {}, QStringLiteral("всего [SUM(<sum1>)]"))));
    report.prepare();
    EXPECT_EQ(lines(report), (QStringList{QStringLiteral("100.5"), QStringLiteral("200.25"), QStringLiteral("всего 300.75")}));
    EXPECT_EQ(report.unknownNames(), QStringList()); // the footer reads past the rows only to check
}

TEST(Report, UserDatasetsWalkTheCallersListsThroughCursorEvents)
{
    // Documents and their periods in two arrays; the period dataset walks only the periods of
    // the current document, as the print window's datasets do.
    struct Period {
        int npp;
        QString text;
    };
    const QList<int> docs = {1, 2, 3};
    const QList<Period> periods = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {1, QStringLiteral("c")}};
    int doc = 0;
    int period = 0;
    UserDataset udDocs;
    // The callbacks are, in order, to the first row, to the next, to the one before, and the test
    // for the end. They move the caller's own index, so the dataset keeps no rows itself.
    udDocs.setCursor({[&] { doc = 0; }, [&] { ++doc; }, [&] { doc = std::max(doc - 1, 0); },
                      [&] { return doc >= docs.size(); }});
    udDocs.setValueHandler([&](const QString& field) -> std::optional<QVariant> {
        // Past the last document there is nothing to read, so the handler gives no value instead
        // of indexing outside the list.
        if (field == u"npp" && doc < docs.size())
            return docs.at(doc);
        return std::nullopt;
    });
    // Moves on to the next period of the current document, or to the end. Past the last document,
    // value() gives 0, which is the number of no period here, so the walk runs to the end.
    const auto skipOthers = [&] {
        while (period < periods.size() && periods.at(period).npp != docs.value(doc))
            ++period;
    };
    UserDataset udPeriods;
    // Both moves finish with skipOthers, so after either one the index stands on a period of the
    // current document or at the end. There is no callback for stepping back.
    udPeriods.setCursor({[&] { period = 0; skipOthers(); }, [&] { ++period; skipOthers(); }, {},
                         [&] { return period >= periods.size(); }});
    udPeriods.setValueHandler([&](const QString& field) -> std::optional<QVariant> {
        if (field.compare(u"TEXT", Qt::CaseInsensitive) == 0)
            return periods.at(period).text;
        return std::nullopt;
    });

    Report report;
    report.setDataset(QStringLiteral("UD_Spv1"), &udDocs);
    report.setDataset(QStringLiteral("UD_Spv1s"), &udPeriods);
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("UD_Spv1"), QStringLiteral("doc [UD_Spv1.\"npp\"]"))
        + band(QStringLiteral("TfrxDetailData"), 40, QStringLiteral("UD_Spv1s"), QStringLiteral("period [UD_Spv1s.\"text\"]"))));
    report.prepare();
    // For document 1 the walk takes index 0, skips index 1, which belongs to document 2, and takes
    // index 2. Document 3 has no periods and prints alone.
    EXPECT_EQ(lines(report), (QStringList{QStringLiteral("doc 1"), QStringLiteral("period a"), QStringLiteral("period c"),
                                          QStringLiteral("doc 2"), QStringLiteral("period b"), QStringLiteral("doc 3")}));
}

TEST(Report, TwoTemplatesMakeOneDocumentWithThePageCountCarriedOver)
{
    // Sixty persons make the form run over several pages, as the checks on its first and last page
    // need.
    auto persons = test::persons(60);
    auto periods = test::periods(60);
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    report.setDataset(QStringLiteral("frxDBDataset2"), periods.get());
    report.setMasterLink(QStringLiteral("frxDBDataset2"), {QStringLiteral("num")}, {QStringLiteral("num")});
    ASSERT_TRUE(report.loadFromFile(test::sampleTemplate()));
    // The number of form pages is known only after this run, and the label prints it, so the form
    // has to be prepared first.
    const int formPages = report.prepare();
    ASSERT_GE(formPages, 2);
    EXPECT_EQ(report.pageCount(), formPages);

    MemDataset packet({{QStringLiteral("pachka"), FieldType::Integer, 9, 0, {}},
                       {QStringLiteral("kol"), FieldType::Integer, 9, 0, {}}});
    packet.setRows({{5, 60}});
    // The new rows take the place of the persons under the same name, because the label template
    // reads its own fields from a dataset of that name.
    report.setDataset(QStringLiteral("frxDBDataset1"), &packet);
    ASSERT_TRUE(report.loadFromFile(test::labelTemplate()));
    // The added line holds an expression, which prepare expands like the template's own text: with
    // kol = 60 it ends in "/60".
    EXPECT_TRUE(report.addMemoLine(QStringLiteral("memo66"),
                                   QString::number(formPages) + QStringLiteral("/[frxDBDataset1.\"kol\"]")));
    EXPECT_TRUE(report.setMemoText(QStringLiteral("MEMO122"), QStringLiteral("X")));
    // Append keeps the pages already prepared and returns the number of pages added, not the
    // number in the document.
    EXPECT_EQ(report.prepare(Report::Append), 1);

    ASSERT_EQ(report.pageCount(), formPages + 1);
    const QStringList pages = report.pageTexts();
    // Page numbers count the pages of each template.
    EXPECT_TRUE(pages.first().endsWith(QStringLiteral("Лист 1 из %1").arg(formPages)));
    // One argument fills both markers: the last page of the form carries the form's own page
    // count.
    EXPECT_TRUE(pages.at(formPages - 1).endsWith(QStringLiteral("Лист %1 из %1").arg(formPages)));
    EXPECT_TRUE(pages.at(formPages - 1).contains(QStringLiteral("Фамилия60 Имя60")));
    EXPECT_EQ(pages.last(), QStringLiteral("Этикетка пачки № 5\nЛистов/документов:\n%1/60 X\nЛист 1 из 1").arg(formPages));
    // The page header repeats on every page of the list.
    for (int i = 0; i < formPages; ++i)
        EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Фамилия, имя, отчество СНИЛС"))) << i;
    // The orientation belongs to a page, so portrait forms and a landscape label can stand in one
    // document.
    EXPECT_EQ(report.document().pages.back().orientation, ReportPage::Orientation::Landscape);

    // Preparing anew drops the pages of the run before.
    EXPECT_EQ(report.prepare(), 1);
    EXPECT_EQ(report.pageCount(), 1);
}

TEST(Report, TemplateWithItsDatasetListEmptiedPrintsOnlyItsMemos)
{
    MemDataset packet({{QStringLiteral("pachka"), FieldType::Integer, 9, 0, {}}});
    packet.setRows({{5}, {6}});
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), &packet);
    // RowCount is set to 1 but does not limit a band that has a dataset: both rows print.
    report.setTemplate(templateOf(band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("frxDBDataset1"),
                                       QStringLiteral("[frxDBDataset1.\"pachka\"]:"), 20, QStringLiteral("RowCount=\"1\""))));
    report.prepare();
    EXPECT_EQ(lines(report), (QStringList{QStringLiteral("5:"), QStringLiteral("6:")}));
    // The dataset stays registered with the report, yet the band no longer walks it. It prints
    // RowCount times, here once, and its field comes out empty, which leaves the bare colon.
    report.clearTemplateDatasets();
    report.prepare();
    EXPECT_EQ(lines(report), (QStringList{QStringLiteral(":")}));
}

TEST(Report, StartsNewPagesWhenAskedOrWhenTheBodyIsFull)
{
    auto persons = test::persons(3);
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons.get());
    // The first row also asks for a new page, but three rows must give three pages, with no page
    // holding only the header in front.
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxPageHeader"), 5, {}, QStringLiteral("head")) +
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("frxDBDataset1"),
             QStringLiteral("[frxDBDataset1.\"num\"] of [TotalPages#]"), 20, QStringLiteral("StartNewPage=\"True\""))
        + band(QStringLiteral("TfrxPageFooter"), 900, {}, QStringLiteral("page [Page#]"))));
    EXPECT_EQ(report.prepare(), 3);
    // The total is right already on page 1, though it is not known until the last page is made.
    EXPECT_EQ(report.pageTexts(), (QStringList{QStringLiteral("head\n1 of 3\npage 1"), QStringLiteral("head\n2 of 3\npage 2"),
                                               QStringLiteral("head\n3 of 3\npage 3")}));
    // The footer sits at the bottom of the page.
    const PreparedPage& page = report.document().pages.front();
    // Its place comes from the bottom margin, not from its Top of 900. The footer is the last item
    // put on the page, so back() finds it.
    EXPECT_NEAR(page.items.back().rect.bottom(), (297 - 10) * kUnitsPerMm, 0.01);

    // Bands that do not fit go on to the next page: 50 bands of 100 units, about 10 a page.
    report.setTemplate(templateOf(band(QStringLiteral("TfrxMasterData"), 10, {}, QStringLiteral("row"), 100,
                                       QStringLiteral("RowCount=\"50\""))));
    const int pages = report.prepare();
    EXPECT_EQ(pages, 5);
    for (const PreparedPage& p : report.document().pages) {
        // The small allowance covers rounding in the conversion from millimetres.
        for (const PreparedItem& item : p.items)
            EXPECT_LE(item.rect.bottom(), (297 - 10) * kUnitsPerMm + 0.01);
    }
}

TEST(Report, StretchedMemosGrowTheirBand)
{
    Report report;
    report.setVariable(QStringLiteral("long"), QStringLiteral("слово ").repeated(60));
    // Memo59-style templates aside, this band is written by hand because StretchMode is an
    // attribute of the memo, which band() cannot pass.
    report.setTemplate(templateOf(
        QStringLiteral("<TfrxMasterData Name=\"B\" Top=\"10\" Height=\"20\" RowCount=\"1\">"
                       "<TfrxMemoView Name=\"M\" Width=\"200\" Height=\"20\" StretchMode=\"smActualHeight\" Text=\"[long]\"/>"
                       "</TfrxMasterData>")
        + band(QStringLiteral("TfrxReportSummary"), 40, {}, QStringLiteral("after"))));
    report.prepare();
    const auto& items = report.document().pages.front().items;
    // An ASSERT, since the checks below index both items.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_GT(items[0].rect.height(), 100);
    // The summary has to start where the grown memo ends, not at the place its Top gives in the
    // template, or the two texts would overlap.
    EXPECT_NEAR(items[1].rect.top(), items[0].rect.bottom(), 0.01);
}

TEST(Report, MissingTemplateGivesAnEmptyReport)
{
    Report report;
    // A template is set first, so the test shows that a failed load also drops what was there
    // before.
    report.setTemplate(templateOf(band(QStringLiteral("TfrxReportTitle"), 10, {}, QStringLiteral("old"))));
    EXPECT_FALSE(report.loadFromFile(test::fixture(QStringLiteral("report/missing.fr3"))));
    EXPECT_FALSE(report.lastError().isEmpty());
    EXPECT_FALSE(report.hasTemplate());
    // M10 is the memo that band() made for the old title, so it must be gone along with the
    // template.
    EXPECT_FALSE(report.hasMemo(QStringLiteral("m10")));
    EXPECT_FALSE(report.setMemoText(QStringLiteral("memo2"), QStringLiteral("x")));
    // Preparing without a template is allowed and gives no pages, unlike a template without rows,
    // which still gives one.
    EXPECT_EQ(report.prepare(), 0);
    EXPECT_EQ(report.pageCount(), 0);
}

// The persons and their periods in memory, and the same rows as dBase tables.
struct PersonsInTables {
    // Members are initialised in the order of their declaration, so the folder and the rows in
    // memory exist before the tables are written from them. Moving the fields would break this.
    explicit PersonsInTables(int count)
        : persons(test::persons(count))
        , periods(test::periods(count))
        , personsTable(test::tableOf(*persons, folder.path(), QStringLiteral("spisok")))
        , periodsTable(test::tableOf(*periods, folder.path(), QStringLiteral("periods")))
    {
    }

    // Declared first so that it is destroyed last: the tables inside are closed before the folder
    // is removed.
    QTemporaryDir folder;
    std::unique_ptr<MemDataset> persons;
    std::unique_ptr<MemDataset> periods;
    std::unique_ptr<DbfDataset> personsTable;
    std::unique_ptr<DbfDataset> periodsTable;
};

// A detail linked to its master prints the same rows, with the same totals, whether the
// rows are tables or held in memory.
TEST(Report, LinkedDetailsOverTablesPrintAsOverRowsInMemory)
{
    const PersonsInTables rows(40);
    // One parsed template serves both runs, so a difference in the output can come only from the
    // datasets.
    const ReportTemplate linked = templateOf(
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("frxDBDataset1"), QStringLiteral("[frxDBDataset1.\"family\"]"))
        + band(QStringLiteral("TfrxDetailData"), 30, QStringLiteral("frxDBDataset2"),
               QStringLiteral("[frxDBDataset2.\"d_beg\"] [frxDBDataset2.\"summa\"]"))
        + band(QStringLiteral("TfrxFooter"), 50, {}, QStringLiteral("всего [SUM(<frxDBDataset2.\"summa\">)]"))
        + band(QStringLiteral("TfrxReportSummary"), 90, {}, QStringLiteral("итого [SUM(1)]")));
    // A new report for each pair of datasets, so nothing prepared over the first pair can reach
    // the second. The rows are moved by the walk, hence the references that are not const.
    const auto print = [&](Dataset& master, Dataset& detail) {
        Report report;
        report.setDataset(QStringLiteral("frxDBDataset1"), &master);
        report.setDataset(QStringLiteral("frxDBDataset2"), &detail);
        report.setMasterLink(QStringLiteral("frxDBDataset2"), {QStringLiteral("num")}, {QStringLiteral("num")});
        report.setTemplate(linked);
        report.prepare();
        return lines(report);
    };
    const QStringList fromMemory = print(*rows.persons, *rows.periods);
    // The whole output is compared, with the footers of each person and the summary.
    EXPECT_EQ(print(*rows.personsTable, *rows.periodsTable), fromMemory);
    ASSERT_GE(fromMemory.size(), 4);
    // Checks the start against known values, as two equal but wrong outputs would pass the
    // comparison above. Person 1 has one period, of 1000 * 1 + 1 = 1001.
    EXPECT_EQ(fromMemory.mid(0, 4), (QStringList{QStringLiteral("Фамилия1"), QStringLiteral("01.01.2010 1001"),
                                                 QStringLiteral("всего 1001"), QStringLiteral("Фамилия2")}));
}

// A master key of another kind than the detail's field is compared as compareValues compares
// them (a text with a number as texts), and a field of mixed kinds too: as without an index.
TEST(Report, LinkKeysOfAnotherKindMatchAsTheyCompare)
{
    MemDataset docs({{QStringLiteral("npp"), FieldType::String, 4, 0, {}}});
    // The keys are texts, and "02" is there because it equals 2 as a number but not as a text.
    docs.setRows({{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("02")}});
    MemDataset items({{QStringLiteral("npp"), FieldType::Integer, 4, 0, {}},
                       {QStringLiteral("text"), FieldType::String, 10, 0, {}}});
    items.setRows({{2, QStringLiteral("b")}, {1, QStringLiteral("a")}, {2, QStringLiteral("c")}});
    MemDataset mixed({{QStringLiteral("npp"), FieldType::String, 4, 0, {}},
                      {QStringLiteral("text"), FieldType::String, 10, 0, {}}});
    // One field holds a text, an integer and a floating number. The key "1" has to find 1.0, and
    // the key "2" both the text and the integer.
    mixed.setRows({{QStringLiteral("2"), QStringLiteral("x")}, {2, QStringLiteral("y")}, {1.0, QStringLiteral("z")}});

    for (MemDataset* detail : {&items, &mixed}) {
        Report report;
        report.setDataset(QStringLiteral("docs"), &docs);
        report.setDataset(QStringLiteral("lines"), detail);
        report.setMasterLink(QStringLiteral("lines"), {QStringLiteral("npp")}, {QStringLiteral("npp")});
        report.setTemplate(templateOf(
            band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("docs"), QStringLiteral("doc [docs.\"npp\"]"))
            + band(QStringLiteral("TfrxDetailData"), 30, QStringLiteral("lines"), QStringLiteral("line [lines.\"text\"]"))));
        report.prepare();
        // Document "02" stays without lines in both cases, since the texts "02" and "2" differ.
        // Lines under one document keep their stored order, b before c and x before y.
        const QStringList expected = detail == &items
            ? QStringList{QStringLiteral("doc 1"), QStringLiteral("line a"), QStringLiteral("doc 2"), QStringLiteral("line b"),
                          QStringLiteral("line c"), QStringLiteral("doc 02")}
            : QStringList{QStringLiteral("doc 1"), QStringLiteral("line z"), QStringLiteral("doc 2"), QStringLiteral("line x"),
                          QStringLiteral("line y"), QStringLiteral("doc 02")};
        EXPECT_EQ(lines(report), expected);
    }
}

// A report over a table that a grid shows: the grid does not follow the walk, and afterwards
// the cursor, and the detail the caller keeps in step with it, are where the user left them.
TEST(Report, AReportOverAGridsTableHoldsTheGridAndPutsTheCursorBack)
{
    const PersonsInTables rows(30);
    DbfDataset* persons = rows.personsTable.get();
    DbfDataset* periods = rows.periodsTable.get();
    DataGrid grid(QStringLiteral("DBGridEh1"));
    grid.setColumns({{QStringLiteral("num"), QStringLiteral("Номер")}, {QStringLiteral("family"), QStringLiteral("Фамилия")}});
    grid.setDataset(persons);
    // The caller keeps the periods in step with the person, filtering them by number.
    periods->setFilter([&](const Dataset& row) { return row.asInteger(QStringLiteral("num")) == persons->asInteger(QStringLiteral("num")); });
    periods->setFiltered(true);
    // Switching the filter off and on makes the periods apply it anew for the person just reached.
    // The report's own moves send the same signal, which is how its detail band gets the right
    // rows.
    QObject::connect(persons, &Dataset::afterScroll, periods, [&] {
        periods->setFiltered(false);
        periods->setFiltered(true);
    });
    // Four steps from person 1 lead to person 5, who has 5 % 3 = 2 periods. The step in the
    // periods then leads to the second, which begins on 1 February.
    for (int i = 0; i < 4; ++i)
        persons->next();
    periods->next();
    // ASSERTs, because the checks after the report mean something only if the cursors and the grid
    // really stood here before it.
    ASSERT_EQ(persons->asInteger(QStringLiteral("num")), 5);
    ASSERT_EQ(periods->asString(QStringLiteral("d_beg")), QStringLiteral("01.02.2010"));
    ASSERT_EQ(grid.currentIndex().row(), 4);

    int followed = 0;
    // Connected after the cursor has been placed, so the count holds only what happens from the
    // report on.
    QObject::connect(grid.datasetModel(), &DatasetTableModel::currentRowChanged, &grid, [&followed] { ++followed; });
    Report report;
    report.setDataset(QStringLiteral("frxDBDataset1"), persons);
    report.setDataset(QStringLiteral("frxDBDataset2"), periods);
    report.setTemplate(templateOf(
        band(QStringLiteral("TfrxMasterData"), 10, QStringLiteral("frxDBDataset1"), QStringLiteral("[frxDBDataset1.\"num\"]"))
        + band(QStringLiteral("TfrxDetailData"), 30, QStringLiteral("frxDBDataset2"), QStringLiteral("- [frxDBDataset2.\"summa\"]"))));
    report.prepare();

    const QStringList printed = lines(report);
    ASSERT_GE(printed.size(), 4);
    // Person 1 prints 1001 and person 2 begins with 2001, so the periods followed the walk
    // although no master link was set.
    EXPECT_EQ(printed.mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("- 1001"), QStringLiteral("2"),
                                              QStringLiteral("- 2001")}));
    EXPECT_EQ(persons->asInteger(QStringLiteral("num")), 5);
    // Putting the person back is not enough: that move filters the periods anew, so their own
    // place has to be restored after it.
    EXPECT_EQ(periods->asString(QStringLiteral("d_beg")), QStringLiteral("01.02.2010"));
    EXPECT_EQ(grid.currentIndex().row(), 4);
    // At most one and not exactly one, since the grid ends on the row it started from. Following
    // the walk would have given a change for row after row.
    EXPECT_LE(followed, 1) << "the grid caught up once, at the end";
}

TEST(Report, CutTextsNamesTheTextsTheirRectanglesCannotHold)
{
    const QString words = QStringLiteral("ОБЯЗАТЕЛЬНОГО ПЕНСИОННОГО СТРАХОВАНИЯ");
    // The attributes give the box and its wrapping, and cut tells whether the text still does not
    // fit once it has been laid out for printing.
    const struct {
        const char* what;
        QString attributes;
        QString text;
        bool cut;
    } cases[] = {
        {"one line in its room", QStringLiteral("Width=\"400\" Height=\"20\""), words, false},
        {"one line too wide", QStringLiteral("Width=\"120\" Height=\"20\" WordWrap=\"False\""), words, true},
        {"wrapped into more lines than its height holds", QStringLiteral("Width=\"120\" Height=\"20\""), words, true},
        {"wrapped into the lines its height holds", QStringLiteral("Width=\"120\" Height=\"60\""), words, false},
        {"a word wider than the wrapping memo", QStringLiteral("Width=\"40\" Height=\"200\""), words, true},
        {"centred both ways and too tall", QStringLiteral("Width=\"400\" Height=\"8\" HAlign=\"haCenter\" VAlign=\"vaCenter\""), words, true},
        {"a date range in a narrow cell", QStringLiteral("Width=\"66\" Height=\"16\" WordWrap=\"False\""),
         QStringLiteral("01.07.2010 - 31.12.2010"), true},
    };
    for (const auto& c : cases) {
        // The page and band are larger than the boxes tried, so only the memo's rectangle can cut
        // a text. The text goes in unescaped and must therefore hold no quotes or angle brackets.
        const QString xml = QStringLiteral(
            "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">"
            "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"200\">"
            "<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Font.Name=\"Arial\" Font.Height=\"-13\" %1 Text=\"%2\"/>"
            "</TfrxReportTitle></TfrxReportPage></TfrxReport>").arg(c.attributes, c.text);
        const auto parsed = parseTemplate(xml.toUtf8());
        ASSERT_TRUE(parsed.has_value()) << c.what;
        Report report;
        report.setTemplate(*parsed);
        report.prepare();
        const QStringList cut = cutTexts(report.document());
        // Each case has one memo, so the list holds one entry or none.
        EXPECT_EQ(cut.size(), c.cut ? 1 : 0) << c.what << ": " << cut.join(u'\n').toStdString();
        if (c.cut && !cut.isEmpty()) {
            // Checks the page number and the quoted text, and leaves open what follows them.
            EXPECT_TRUE(cut.first().startsWith(QStringLiteral("page 1: \"") + c.text + u'"')) << cut.first().toStdString();
        }
    }
}

// A text item of the program's usual form font, its rectangle at the given place.
PreparedItem textItem(const QString& text, bool wordWrap, const QRectF& rect)
{
    PreparedItem item;
    item.text = text;
    item.wordWrap = wordWrap;
    item.rect = rect;
    item.font.pointSize = 9.75;
    return item;
}

// The room a text takes as the renderer lays it out on one line, memo gaps included.
QSizeF naturalSize(const QString& text)
{
    // The box is far larger than the text, so the text is neither shrunk nor cut, and what comes
    // back is its size at the full font. The drawn rectangle leaves out the gaps at both sides, so
    // they are added twice to give the smallest box that would do.
    const QRectF drawn = drawnTextRect(textItem(text, false, QRectF(0, 0, 1e5, 1e3)));
    return {drawn.width() + 2 * kMemoGapX, drawn.height() + 2 * kMemoGapY};
}

// A text longer than its box is printed whole in a smaller font, as far down as 60% of the
// template's size, a single line wrapped where the box's height has room; cutTexts judges what
// is drawn, so it names only what still does not fit.
TEST(Report, ATextLongerThanItsBoxShrinksToFitDownToAFloor)
{
    const QString name = QStringLiteral("ГОСУДАРСТВЕННОЕ БЮДЖЕТНОЕ УЧРЕЖДЕНИЕ ЗДРАВООХРАНЕНИЯ ГОРОДСКАЯ БОЛЬНИЦА");
    const QSizeF natural = naturalSize(name);
    // The gaps do not grow with the number of lines, so they are taken off to get the height of
    // one line alone.
    const double lineHeight = natural.height() - 2 * kMemoGapY;
    const double templateSize = 9.75;
    // 9.75 * 0.6 = 5.85 points, the smallest size a text may be printed in.
    const double floorSize = templateSize * 0.6;
    // Wrapped in a third of its length it takes three lines or more; the last box holds a line less.
    const double wrappedWidth = natural.width() / 3 + 2 * kMemoGapX;
    // Measured, not computed from a number of lines, because the breaks depend on the words and on
    // the font at hand.
    const double wrappedHeight = memoTextHeight(textItem(name, true, {}).font, wrappedWidth, true, name);
    const struct {
        const char* what;
        bool wordWrap;
        QSizeF box;
        double smallest; // the printed size lies in [smallest, largest]
        double largest;
        bool cut;
        bool wrapped = false; // drawn on more lines than its template gives
    } cases[] = {
        {"one line in its room", false, natural + QSizeF(10, 2), templateSize, templateSize, false},
        {"wrapped into the lines its height holds", true, {wrappedWidth, wrappedHeight},
         templateSize, templateSize, false},
        {"one line half as long again as its box", false, {natural.width() / 1.5, natural.height()},
         templateSize / 1.5 - 1.0, templateSize / 1.5 + 0.1, false},
        {"wrapped into one line more than its height holds", true, {wrappedWidth, wrappedHeight - lineHeight}, floorSize,
         templateSize - 0.5, false},
        {"one line five times as long as its box", false, {natural.width() / 5, natural.height()}, floorSize,
         floorSize, true},
        {"one line too long for its box at the floor, on the two lines its height holds", false,
         {natural.width() / 2.2, 2 * lineHeight * 0.6 + 2 * kMemoGapY + 2}, floorSize, floorSize + 0.5, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PreparedItem item = textItem(name, c.wordWrap, QRectF(QPointF(40, 40), c.box));
        const double printed = printedFont(item).pointSize;
        // A single line may be turned into a wrapped one for printing, but a memo that wraps in
        // its template keeps doing so.
        EXPECT_EQ(printedItem(item).wordWrap, c.wordWrap || c.wrapped);
        EXPECT_GE(printed, c.smallest - 1e-9);
        EXPECT_LE(printed, c.largest + 1e-9);
        // Shrinking gives a separate font and leaves the item alone, so printing it again does not
        // shrink it further.
        EXPECT_EQ(item.font.pointSize, templateSize) << "the template's font stays as it was";
        PreparedDocument document;
        // A page built by hand, larger than the boxes, lets cutTexts be checked without a template
        // or a prepare run.
        document.pages.push_back({QSizeF(800, 1100), ReportPage::Orientation::Portrait, {item}});
        EXPECT_EQ(cutTexts(document).size(), c.cut ? 1 : 0) << cutTexts(document).join(u'\n').toStdString();
    }
}

// The fixed texts of every template the program ships fit their memos in the shipped fonts,
// those of its data bands too, each band printed once over a row without fields; what the data
// fills in is checked by the tests of each print.
TEST(Report, EveryShippedTemplateKeepsItsOwnTextsWhole)
{
    const QDir folder(QDir(test::sourceDir()).filePath(QStringLiteral("report")));
    const QStringList names = folder.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    // Guards against a wrong folder, where an empty list would let the loop pass without checking
    // anything.
    ASSERT_GE(names.size(), 20);
    // The single null value gives the bands a row to print while the data adds no text, so a cut
    // text can come only from the template.
    MemDataset oneRow({{QStringLiteral("none"), FieldType::String, 1, 0, {}}});
    oneRow.setRows({{QVariant()}});
    for (const QString& name : names) {
        Report report;
        ASSERT_TRUE(report.loadFromFile(folder.filePath(name))) << name.toStdString();
        for (const ReportPage& page : report.reportTemplate().pages) {
            for (const Band& band : page.bands) {
                // The same one-row dataset is registered under every dataset name the bands use;
                // bands without a name need none.
                if (!band.datasetName.isEmpty())
                    report.setDataset(band.datasetName, &oneRow);
            }
        }
        report.prepare();
        // A document without pages would have no cut texts either, so the next check needs at
        // least one page.
        EXPECT_GT(report.pageCount(), 0) << name.toStdString();
        EXPECT_EQ(cutTexts(report.document()), QStringList()) << name.toStdString();
    }
}

} // namespace
} // namespace report_test

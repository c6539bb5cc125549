#include "Szv6Fixture.h"

#include "export2010/PacketPrint.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "tests/support/shell/TestBase.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::packet_print_test {
namespace {

// A base with the example employer, persons and forms, and packets written straight into the
// work tables; their documents are prepared with the program's own templates.
class PacketPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeEmployer(base.databaseIni());
        const QList<std::pair<QString, QString>> signers = {{u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
                                                            {u"Ruk1_fio"_s, u"ВОЛКОВ В.В."_s},
                                                            {u"isp_fio"_s, u"ЗАЙЦЕВА З.З."_s},
                                                            {u"tel"_s, u"22-33-44"_s}};
        for (const auto& [key, value] : signers)
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
        writeExampleForms(rows);
        writeExampleSpvForms(spvRows);
    }

    // A packet of forms with its documents in vygr_s.dbf; sums of 1234.56 and so on. Each
    // document's person is found in `personOf`, else taken from the examples used; `corrected`
    // is the year and period the packet corrects.
    PacketRow appendPacket(qint64 pachka, const QString& doc, int year, int period, const QString& kind,
                           const QList<qint64>& documents, const QHash<qint64, qint64>& personOf = {},
                           std::pair<int, int> corrected = {0, 0})
    {
        PacketRow packet;
        packet.pachka = pachka;
        packet.kol = static_cast<int>(documents.size());
        packet.doc = doc;
        packet.pperiod = year;
        packet.pkvartal = period;
        packet.pperiodk = corrected.first;
        packet.pkvartalk = corrected.second;
        packet.ptipSved = kind;
        packet.pkateg = u"НР"_s;
        packet.sums = {.strah = 1234.56, .nakop = 370.5, .strahDon = 0, .nakopDon = 0, .strahUpl = 1234.49,
                       .nakopUpl = 0.5};
        WorkTables tables(base.databasePath());
        packet.row = tables.appendPacket(packet);
        int npp = 0;
        for (const qint64 numDoc : documents) {
            ContentRow content;
            content.pachka = pachka;
            content.npp = ++npp;
            content.numDoc = numDoc;
            content.num = personOf.value(numDoc, numDoc == 108 ? 13 : 10);
            content.ptipSved = kind;
            content.fio = u"PFR-700-Y-2011-ORG-087-001-000123-DCK-%1-DPT-000000-DCK-000.XML"_s.arg(npp, 5, 10, QChar(u'0'));
            content.kol = 1;
            tables.appendContent(content);
        }
        return packet;
    }

    // Prepares the packet's documents into `report`; the templates must name nothing unknown.
    void prepare(const PacketRow& packet, Report& report, FormTable table = FormTable::Szv6)
    {
        PacketPrintSettings settings;
        settings.table = table;
        settings.yearText = QString::number(packet.pperiod);
        settings.periodText = QString::number(packet.pkvartal);
        settings.packetDate = u"15.04.2011"_s;
        settings.baseFolder = base.databasePath();
        settings.reportFolder = QDir(programDir()).filePath(u"report"_s);
        PacketPrint print(settings, base.programIni(), base.databaseIni());
        print.prepare(packet, report);
        EXPECT_EQ(report.unknownNames(), QStringList());
        EXPECT_EQ(cutTexts(report.document()), QStringList()) << "every text of the print whole";
    }

    QString printed(const PacketRow& packet, FormTable table = FormTable::Szv6)
    {
        Report report;
        prepare(packet, report, table);
        return report.pageTexts().join(u'\n');
    }

    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    Szv6Rows rows{base.databasePath()};
    Szv6Rows spvRows{base.databasePath(), u"spv"_s};
};

// The reporting period reaches the label in words and the ADV-6-3 form as a mark: half-years
// in 2010, quarters after it, the year for period 0.
TEST_F(PacketPrintTest, TheReportingPeriodIsNamedOnTheLabelAndMarkedOnAdv63)
{
    struct Case {
        int year;
        int period;
        QString label;
        QString marked;
    };
    const Case cases[] = {
        {2010, 1, u"1 полугодие 2010"_s, u"memo112"_s}, {2010, 2, u"2 полугодие 2010"_s, u"memo114"_s},
        {2010, 0, u"год 2010"_s, u"memo114"_s},         {2011, 1, u"1 квартал 2011"_s, u"memo102"_s},
        {2011, 3, u"3 квартал 2011"_s, u"memo106"_s},   {2011, 0, u"год 2011"_s, u"memo108"_s},
    };
    const QStringList marks = {u"memo112"_s, u"memo114"_s, u"memo102"_s, u"memo104"_s, u"memo106"_s, u"memo108"_s};
    qint64 pachka = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const PacketRow packet = appendPacket(++pachka, u"СЗВ-6-1"_s, c.year, c.period, u"ИСХД"_s, {101});
        Report report;
        prepare(packet, report);
        EXPECT_TRUE(report.pageTexts().join(u'\n').contains(c.label));
        // The last template prepared is ADV-6-3.
        for (const QString& memo : marks)
            EXPECT_EQ(report.memoText(memo).value_or(u"(none)"_s), memo == c.marked ? u"X"_s : QString())
                << memo.toStdString();
        EXPECT_EQ(report.memoText(u"memo110"_s), c.year == 2010 ? QString() : QString::number(c.year));
        EXPECT_EQ(report.memoText(u"memo13"_s), u"X"_s) << "initial information";
        EXPECT_EQ(report.memoText(u"memo14"_s), QString());
        EXPECT_EQ(report.memoText(u"memo18"_s), u"1"_s);
        EXPECT_EQ(report.memoText(u"memo24"_s), QString::number(pachka));
    }
}

// A corrective or cancelling SZV-6 packet names the period it corrects on its list and label,
// one line each, and crosses it on ADV-6-3: half-years of 2010 on the boxes of the half-year
// and the year, later years by quarters. Initial information names and crosses none.
TEST_F(PacketPrintTest, ACorrectivePacketNamesTheCorrectedPeriodOnItsListLabelAndAdv63)
{
    const QString line = u"Корректируемый отчетный период: "_s;
    const QStringList boxes = {u"memo55"_s, u"memo57"_s, u"memo60"_s, u"memo62"_s};
    struct Case {
        QString doc;
        QString kind;
        std::pair<int, int> corrected;
        QString named; // after `line`; none when empty
        QString crossed;
    };
    const Case cases[] = {
        {u"СЗВ-6-1"_s, u"КОРР"_s, {2010, 1}, u"1 полугодие 2010"_s, u"memo57"_s},
        {u"СЗВ-6-1"_s, u"КОРР"_s, {2010, 2}, u"2 полугодие 2010"_s, u"memo62"_s},
        {u"СЗВ-6-1"_s, u"ОТМН"_s, {2009, 1}, u"1 квартал 2009"_s, u"memo55"_s},
        {u"СЗВ-6-1"_s, u"КОРР"_s, {2011, 3}, u"3 квартал 2011"_s, u"memo60"_s},
        {u"СЗВ-6-2"_s, u"КОРР"_s, {2011, 4}, u"4 квартал 2011"_s, {}},
        {u"СЗВ-6-1"_s, u"ИСХД"_s, {0, 0}, {}, {}},
    };
    qint64 pachka = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.doc + u' ' + c.kind + u' ' + c.named).toStdString());
        const PacketRow packet =
            appendPacket(++pachka, c.doc, 2012, 1, c.kind, {c.doc == u"СЗВ-6-2"_s ? 108 : 101}, {}, c.corrected);
        Report report;
        prepare(packet, report);
        const QStringList pages = report.pageTexts();
        for (const QString& part : {u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ, ИНДИВИДУАЛЬНЫЕ"_s, u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s}) {
            const QStringList page = pages.filter(part);
            ASSERT_EQ(page.size(), 1) << part.toStdString();
            const QStringList named = page[0].split(u'\n').filter(line);
            EXPECT_EQ(named, c.named.isEmpty() ? QStringList() : QStringList({line + c.named})) << part.toStdString();
        }
        if (c.doc != u"СЗВ-6-1"_s)
            continue;
        // The last template prepared is ADV-6-3.
        for (const QString& memo : boxes)
            EXPECT_EQ(report.memoText(memo), memo == c.crossed ? u"X"_s : QString()) << memo.toStdString();
        EXPECT_EQ(report.memoText(u"memo99"_s), c.corrected.first == 0 ? QString() : QString::number(c.corrected.first));
    }

    // As a PDF, the label and the list read the line whole.
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    Report report;
    prepare(appendPacket(++pachka, u"СЗВ-6-1"_s, 2012, 1, u"ОТМН"_s, {101}, {}, {2009, 1}), report);
    const QString pdf = QDir(folder.path()).filePath(u"corrective.pdf"_s);
    QString error;
    ASSERT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(line + u"1 квартал 2009"_s), 2) << text.toStdString();
}

// An SZV-6-1 packet prints, in this order, the forms, the list of its persons, the list of
// persons with preferential service, the label and ADV-6-3 with its sums in whole units.
TEST_F(PacketPrintTest, AnSzv61PacketPrintsItsFormsListsLabelAndAdv63)
{
    rows.append(u"otdel.dbf"_s, {{u"kod"_s, 3}, {u"name"_s, u"ЦЕХ ЛИТЕЙНЫЙ"_s}});
    const PacketRow packet = appendPacket(5, u"СЗВ-6-1"_s, 2011, 1, u"ИСХД"_s, {101, 108});
    Report report;
    prepare(packet, report);
    const QStringList pages = report.pageTexts();
    const QString text = pages.join(u'\n');
    const QStringList inOrder = {u"Форма СЗВ-6-1"_s, u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ, ИНДИВИДУАЛЬНЫЕ"_s,
                                 u"ЛЬГОТНЫЙ СТАЖ"_s, u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s, u"Форма АДВ-6-3"_s};
    qsizetype at = 0;
    for (const QString& part : inOrder) {
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        at = std::max(at, found);
    }
    for (const QString& value : {u"ИВАНОВ"_s, u"АНДРЕЕВ"_s, u"ДИРЕКТОР"_s, u"ВОЛКОВ В.В."_s, u"15.04.2011"_s,
                                 u"ВОДОЛАЗ"_s, u"27-2"_s, u"ЦЕХ ЛИТЕЙНЫЙ"_s, u"ЗАЙЦЕВА З.З. 22-33-44"_s, u"ООО \"ВОЛГА & К\""_s})
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
    // Sums are rounded to whole units on ADV-6-3.
    const QString adv63 = pages.constLast();
    for (const QString& sum : {u"1235.00"_s, u"371.00"_s, u"1234.00"_s, u"1.00"_s})
        EXPECT_TRUE(adv63.contains(sum)) << sum.toStdString();
    EXPECT_FALSE(adv63.contains(u"1234.56"_s));
    EXPECT_EQ(report.memoText(u"memo93"_s), std::nullopt) << "ADV-6-3 has no packet date";

    // The same document as a PDF file reads the same.
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const QString pdf = QDir(folder.path()).filePath(u"packet.pdf"_s);
    QString error;
    ASSERT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
    const QString read = pdfText(pdf, true);
    for (const QString& value : {u"1 квартал 2011"_s, u"1235.00"_s, u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s, u"ИВАНОВ"_s})
        EXPECT_TRUE(read.contains(value)) << value.toStdString();
    // The name of the form on ADV-6-3, over the lines of its cell.
    const QString adv63Pdf = pdfText(pdf).split(u'\f').value(pages.size() - 1).simplified();
    EXPECT_TRUE(adv63Pdf.contains(u"Индивидуальные сведения о начисленных и уплаченных страховых взносах на обязательное "
                                  "пенсионное страхование и страховом стаже застрахованного лица (СЗВ-6-1)"_s))
        << adv63Pdf.toStdString();
}

TEST_F(PacketPrintTest, AFirstHalfYearOf2010PrintsItsLabelAndAdv63AsPdf)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const PacketRow packet = appendPacket(7, u"СЗВ-6-1"_s, 2010, 1, u"ИСХД"_s, {101});
    Report report;
    prepare(packet, report);
    const QString pdf = QDir(folder.path()).filePath(u"packet.pdf"_s);
    QString error;
    ASSERT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    for (const QString& value : {u"1 полугодие 2010"_s, u"1235.00"_s, u"1234.00"_s, u"Форма АДВ-6-3"_s})
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
}

// An SZV-6-2 packet has no preferential list and no ADV-6-3; its label counts the pages of
// the forms with the documents; [Memory] Szv62p chooses the forms template.
TEST_F(PacketPrintTest, AnSzv62PacketCountsTheFormPagesOnItsLabel)
{
    const PacketRow packet = appendPacket(11, u"СЗВ-6-2"_s, 2011, 1, u"ИСХД"_s, {108});
    for (const bool everyPage : {true, false}) {
        SCOPED_TRACE(everyPage);
        ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Szv62p"_s, everyPage));
        Report report;
        prepare(packet, report);
        const QStringList pages = report.pageTexts();
        ASSERT_EQ(pages.size(), 3) << "forms, list, label";
        EXPECT_TRUE(pages[0].contains(u"СЗВ-6-2"_s));
        EXPECT_EQ(pages[0].contains(u"Лист 1"_s), everyPage) << "Szv-6-2p.fr3 signs every page";
        EXPECT_TRUE(pages[1].contains(u"АНДРЕЕВ"_s));
        EXPECT_TRUE(pages[2].contains(u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s));
        EXPECT_TRUE(pages[2].contains(u"1/1"_s)) << "one page of forms, one document";
        EXPECT_EQ(report.memoText(u"memo124"_s), u"X"_s);
        EXPECT_EQ(report.memoText(u"memo122"_s), QString());
        EXPECT_FALSE(pages.join(u'\n').contains(u"АДВ-6-3"_s));
    }
}

// The SZV-6-2 register numbers its rows 1, 2, 3 and prints each period of work whole in its
// column, with the signatures once or on every page.
TEST_F(PacketPrintTest, TheSzv62RegisterNumbersItsRowsAndPrintsEachPeriodWhole)
{
    rows.form(120, 11, 2011, 1, u"СХ"_s, u"ИСХД"_s, 2, 0);
    rows.form(121, 15, 2011, 1, u"СХ"_s, u"ИСХД"_s, 2, 0);
    rows.mainPeriod(120, 1010, 1, QDate(2011, 2, 1), QDate(2011, 2, 28));
    rows.mainPeriod(121, 1011, 1, QDate(2011, 1, 10), QDate(2011, 3, 25));
    const PacketRow packet = appendPacket(13, u"СЗВ-6-2"_s, 2011, 1, u"ИСХД"_s, {108, 120, 121}, {{120, 11}, {121, 15}});
    for (const bool everyPage : {true, false}) {
        SCOPED_TRACE(everyPage);
        ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Szv62p"_s, everyPage));
        Report report;
        prepare(packet, report);
        if (!havePdfText())
            GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
        const QString pdf = QDir(folder.path()).filePath(u"register.pdf"_s);
        QString error;
        ASSERT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
        const QString text = pdfText(pdf, true).split(u'\f').value(0);
        ASSERT_TRUE(text.contains(u"РЕЕСТР СВЕДЕНИЙ"_s)) << text.toStdString();
        static const QRegularExpression row(u"^ ?(\\d+) \\d{3}-\\d{3}-\\d{3} \\d{2} "_s, QRegularExpression::MultilineOption);
        QStringList numbers;
        for (auto match = row.globalMatch(text); match.hasNext();)
            numbers << match.next().captured(1);
        EXPECT_EQ(numbers, QStringList({u"1"_s, u"2"_s, u"3"_s})) << text.toStdString();
        // Each period over two lines of its cell: the start with its dash, then the end.
        for (const QString& value : {u"01.01.2011 -"_s, u"31.03.2011"_s, u"01.02.2011 -"_s, u"28.02.2011"_s,
                                     u"10.01.2011 -"_s, u"25.03.2011"_s})
            EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
    }
}

// The ADV-6-2 packet prints its inventory of the other packets and its label, which counts
// the inventory's pages and the packets described.
TEST_F(PacketPrintTest, TheAdv62PacketPrintsItsInventoryAndLabel)
{
    PacketRow packet = appendPacket(12, u"АДВ-6-2"_s, 2011, 1, u"ИСХД"_s, {0, 0});
    WorkTables tables(base.databasePath());
    ContentRow corrective;
    corrective.pachka = 12;
    corrective.npp = 3;
    corrective.ptipSved = u"КОРР"_s;
    corrective.fio = u"КОРРЕКТИРУЮЩАЯ.XML"_s;
    corrective.kol = 4;
    corrective.pperiod = 2010;
    corrective.pkvartal = 2;
    corrective.sums.strah = 10.5;
    corrective.sums.strahDon = -3.25;
    corrective.sums.nakopDon = 1.75;
    tables.appendContent(corrective);
    tables.setDocumentCount(packet.row, 3);
    packet.kol = 3;

    Report report;
    prepare(packet, report);
    const QStringList pages = report.pageTexts();
    ASSERT_EQ(pages.size(), 2);
    const QString& inventory = pages[0];
    for (const QString& value : {u"Форма АДВ-6-2"_s, u"087-001-000123"_s, u"15.04.2011"_s, u"DCK-00001"_s,
                                 u"КОРРЕКТИРУЮЩАЯ.XML"_s, u"2/2010"_s, u"-3.25"_s, u"1.75"_s,
                                 u"Доначислено на страховую часть"_s, u"Исходные сведения"_s})
        EXPECT_TRUE(inventory.contains(value)) << value.toStdString();
    EXPECT_FALSE(inventory.contains(u"10.50"_s)) << "a corrective packet's line carries what it charges in addition";
    const QString& label = pages[1];
    EXPECT_TRUE(label.contains(u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s));
    EXPECT_TRUE(label.contains(u"1/3"_s)) << "one page of inventory, three packets";
    EXPECT_EQ(report.memoText(u"memo64"_s), u"12"_s);
    EXPECT_EQ(report.memoText(u"memo126"_s), u"X"_s);
    EXPECT_EQ(report.memoText(u"memo118"_s), u"1 квартал 2011"_s);
}

// An SPV-1 packet always gets the preferential list and ADV-6-3; a corrective one marks its
// own period as the corrected one.
TEST_F(PacketPrintTest, ACorrectiveSpv1PacketMarksItsOwnPeriodAsCorrected)
{
    const PacketRow packet = appendPacket(9, u"СПВ-1"_s, 2010, 2, u"КОРР"_s, {201});
    Report report;
    prepare(packet, report, FormTable::Spv);
    const QString text = report.pageTexts().join(u'\n');
    for (const QString& value : {u"СПВ-1"_s, u"ЛЬГОТНЫЙ СТАЖ"_s, u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s, u"2 полугодие 2010"_s,
                                 u"Форма АДВ-6-3"_s, u"1235.00"_s})
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
    EXPECT_EQ(report.memoText(u"memo62"_s), u"X"_s);
    EXPECT_EQ(report.memoText(u"memo57"_s), QString());
    EXPECT_EQ(report.memoText(u"memo99"_s), u"2010"_s);
    EXPECT_EQ(report.memoText(u"memo14"_s), u"X"_s);
    EXPECT_EQ(report.memoText(u"memo20"_s), u"1"_s);
    EXPECT_EQ(report.pageTexts().join(u'\n').count(u"Корректируемый отчетный период: 2 полугодие 2010"_s), 2)
        << "on the list and the label";
    EXPECT_TRUE(report.memoText(u"memo19"_s).value_or(QString()).endsWith(u"СПВ-1"_s));
    EXPECT_TRUE(text.contains(u"Иные входящие документы: Сведения о начисленных"_s));

    // An initial SPV-1 packet leaves the corrected period as the template has it.
    const PacketRow initial = appendPacket(10, u"СПВ-1"_s, 2010, 2, u"ИСХД"_s, {201});
    Report again;
    prepare(initial, again, FormTable::Spv);
    EXPECT_EQ(again.memoText(u"memo62"_s), QString());
    EXPECT_EQ(again.memoText(u"memo99"_s), QString());
    EXPECT_EQ(again.memoText(u"memo13"_s), u"X"_s);
    EXPECT_FALSE(again.pageTexts().join(u'\n').contains(u"Корректируемый отчетный период:"_s));
}

} // namespace
} // namespace vorn::test::packet_print_test

/*
 * Checks the cell layouts of the calculation forms, the reading and writing of cells by name, and
 * the printing of filled records through CalculationLists. The printing tests fill the record
 * lists first, then print() binds them to a report with one band per dataset and returns the lines
 * of the first page and the names that were not found. A cell name such as s_421_3 carries the
 * form line, 421, in its middle part. Throughout, a cell that exists but was not set reads as
 * zero, while a cell the form lacks gives no value.
 */
#include "printing/CalculationRecords.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "tests/printing/TestTemplates.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;
using test::TestBand;

namespace calculation_records_test {
namespace {

struct Printed {
    QStringList lines;
    // Names come with their dataset in front, as in UD_Rsv1.s_313_3.
    QStringList unknownNames;
};

// The lists are taken by reference and outlive the report, so a test can go on to query their
// datasets after printing.
Printed print(CalculationLists& lists, const QList<TestBand>& bands)
{
    Report report;
    lists.bind(report);
    auto layout = parseTemplate(test::testTemplate(bands));
    EXPECT_TRUE(layout.has_value());
    report.setTemplate(layout.value_or(ReportTemplate{}));
    report.prepare();
    // Only the first page is read. value(0) gives an empty string when there is no page, so the
    // comparison fails in the test instead of indexing out of range.
    return {report.pageTexts().value(0).split(u'\n'), report.unknownNames()};
}

TestBand master(const QString& dataset, const QString& text)
{
    return {u"TfrxMasterData"_s, dataset, text};
}

// Takes the part between the first and second underscore: "s_530_4" gives "530" and so 530.
int lineOf(const QString& cell)
{
    return cell.section(u'_', 1, 1).toInt();
}

// Pins each layout by its first and last cell, its exact count, its order and some cells it must
// not have. The absent names matter because columns differ by line: RSV-2 ends at s_530_4 and has
// no s_530_5.
TEST(CellLayout, NamesTheCellsOfEachFormLineByLine)
{
    struct Case {
        const char* form;
        const CellLayout& layout;
        QString first;
        QString last;
        qsizetype count;
        QStringList absent;
    };
    const Case cases[] = {
        {"RSV-1", rsv1Cells(), u"s_100_3"_s, u"s_530_4"_s, 234, {u"s_313_3"_s, u"s_510_5"_s, u"s_100_7"_s}},
        {"RSV-1 tariff", rsv1TariffCells(), u"s_200_3"_s, u"s_244_6"_s, 72, {u"s_213_3"_s, u"s_240_3"_s}},
        {"RSV-2", rsv2Cells(), u"s_100_3"_s, u"s_530_4"_s, 30, {u"s_111_3"_s, u"s_530_5"_s}},
        {"RV-3", rsv3Cells(), u"s_100_3"_s, u"s_530_3"_s, 21, {u"s_100_4"_s, u"s_200_7"_s, u"s_510_4"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QStringList names = c.layout.names();
        // Stops here on a wrong count, since first() and last() need a list that is not empty.
        ASSERT_EQ(names.size(), c.count);
        EXPECT_EQ(names.first(), c.first);
        EXPECT_EQ(names.last(), c.last);
        EXPECT_EQ(names.removeDuplicates(), 0);
        // Neighbours may share a line, because a line can have several columns, so the line number
        // must not fall but need not rise.
        for (qsizetype i = 1; i < names.size(); ++i)
            EXPECT_LE(lineOf(names.at(i - 1)), lineOf(names.at(i))) << names.at(i).toStdString();
        for (const QString& name : c.absent)
            EXPECT_EQ(c.layout.indexOf(name), -1) << name.toStdString();
        // Lookup ignores case and gives the place in the list: for the 30 cells of RSV-2 the last
        // one is at 29.
        EXPECT_EQ(c.layout.indexOf(c.last.toUpper()), c.count - 1);
    }
}

// The cell decides the type of its value: s_421_3 is a count and reads as an integer, s_423_3
// reads as a double. Setting a cell that is not on the form returns false, and reading it gives
// nullopt.
TEST(CalculationCells, AreSetAndReadByNameWithCountsAsWholeNumbers)
{
    TRsv1 rsv1;
    EXPECT_EQ(rsv1.cell(u"s_423_3"), QVariant(0.0));
    EXPECT_TRUE(rsv1.setCell(u"S_421_3", 12));
    EXPECT_TRUE(rsv1.setCell(u"s_423_3", 0.45));
    EXPECT_FALSE(rsv1.setCell(u"s_313_3", 1));
    EXPECT_EQ(rsv1.cell(u"s_421_3"), QVariant(12));
    // The type is checked on its own because QVariant compares numbers across types, so 12 and
    // 12.0 would count as equal.
    EXPECT_EQ(rsv1.cell(u"s_421_3")->typeId(), QMetaType::Int);
    EXPECT_EQ(rsv1.cell(u"s_423_3")->typeId(), QMetaType::Double);
    EXPECT_EQ(rsv1.cell(u"s_313_3"), std::nullopt);

    // A copy keeps its own values.
    TRsv1 copy = rsv1;
    copy.setCell(u"s_423_3", 1.5);
    EXPECT_EQ(rsv1.cell(u"s_423_3"), QVariant(0.45));

    TRsv3 rv3;
    EXPECT_FALSE(rv3.setCell(u"s_100_4", 1));
    EXPECT_TRUE(rv3.setCell(u"s_200_6", 1));
}

TEST(CalculationLists, Rsv1PrintsCountsAsWholeNumbersAndLeavesUnlistedCellsUntouched)
{
    CalculationLists lists;
    TRsv1 calculation;
    calculation.reg_pfr = u"087-001-000001"_s;
    calculation.kol_zl = 5;
    calculation.setCell(u"s_421_3", 12);
    calculation.setCell(u"s_423_3", 0.45);
    lists.Rsv1Records = {calculation};

    const Printed printed = print(
        lists, {master(u"UD_Rsv1"_s, u"[UD_Rsv1.\"REG_PFR\"] [UD_Rsv1.\"kol_zl\"] [UD_Rsv1.\"s_421_3\"] "
                                     u"[UD_Rsv1.\"s_423_3\"]|[UD_Rsv1.\"s_313_3\"]|[UD_Rsv1.\"s_510_5\"]|"_s)});
    // The two cells missing from the form leave nothing between the bars, while 5 and 12 print
    // without decimals.
    EXPECT_EQ(printed.lines, QStringList{u"087-001-000001 5 12 0.45|||"_s});
    EXPECT_EQ(printed.unknownNames, (QStringList{u"UD_Rsv1.s_313_3"_s, u"UD_Rsv1.s_510_5"_s}));

    // Lookup reads the current row, so the dataset is put back on its only record after printing
    // has run through it.
    lists.UD_Rsv1.first();
    EXPECT_EQ(lists.UD_Rsv1.lookup(u"s_421_3"_s)->typeId(), QMetaType::Int);
    EXPECT_EQ(lists.UD_Rsv1.lookup(u"s_423_3"_s)->typeId(), QMetaType::Double);
    EXPECT_EQ(lists.UD_Rsv1.lookup(u"kol_zl"_s)->typeId(), QMetaType::Int);
    EXPECT_EQ(lists.UD_Rsv1.lookup(u"snils"_s), std::nullopt); // an RSV-2 header field
}

// Lines follow the order of the bands, and within a band the order of the list. Each tariff sets a
// different cell, so the other prints as 0: "01 100.5 0", then "03 0 7".
TEST(CalculationLists, Rsv1SectionsPrintInPacketOrder)
{
    CalculationLists lists;
    TRsv1 calculation;
    calculation.naimen = u"ООО Ромашка"_s;
    lists.Rsv1Records = {calculation};
    TRsv1Tariff first;
    first.tarif2 = u"01"_s;
    first.setCell(u"s_200_3", 100.5);
    TRsv1Tariff second;
    second.tarif2 = u"03"_s;
    second.setCell(u"s_244_6", 7);
    lists.Rsv1Tariffs = {first, second};
    TRsv1DisabledWorker worker;
    worker.family = u"Иванов"_s;
    worker.d_deyst = u"01.02.2011"_s;
    worker.sum3 = 1500.25;
    lists.Rsv1DisabledWorkers = {worker};

    const Printed printed =
        print(lists, {master(u"UD_Rsv1"_s, u"[UD_Rsv1.\"naimen\"]"_s),
                      master(u"UD_Rsv1ras"_s,
                             u"[UD_Rsv1ras.\"tarif2\"] [UD_Rsv1ras.\"s_200_3\"] [UD_Rsv1ras.\"s_244_6\"]"_s),
                      master(u"UD_Rsv1zl"_s, u"[UD_Rsv1zl.\"family\"] [UD_Rsv1zl.\"d_deyst\"] [UD_Rsv1zl.\"sum3\"]"_s)});
    EXPECT_EQ(printed.lines, (QStringList{u"ООО Ромашка"_s, u"01 100.5 0"_s, u"03 0 7"_s,
                                          u"Иванов 01.02.2011 1500.25"_s}));
    EXPECT_TRUE(printed.unknownNames.isEmpty()) << printed.unknownNames.join(u", ").toStdString();
}

TEST(CalculationLists, Rsv2PrintsAnEmptyMemberLine)
{
    CalculationLists lists;
    TRsv2 calculation;
    calculation.snils = u"112-233-445 95"_s;
    calculation.year_birth = u"1960"_s;
    calculation.setCell(u"s_530_4", 2.5);
    lists.Rsv2Records = {calculation};
    lists.Rsv2Periods = {TRsv2Period{.d_beg = u"01.01.2010"_s, .d_end = u"31.03.2010"_s}};
    // A member with nothing filled in is still a row. Its texts print empty and its sum as 0,
    // which gives "member ||0".
    lists.Rsv2Members = {TRsv2Member{}};

    const Printed printed = print(
        lists, {master(u"UD_Rsv2"_s, u"[UD_Rsv2.\"snils\"] [UD_Rsv2.\"year_birth\"] [UD_Rsv2.\"s_530_4\"]"_s),
                master(u"UD_Rsv2ras"_s, u"[UD_Rsv2ras.\"d_beg\"]-[UD_Rsv2ras.\"d_end\"]"_s),
                master(u"UD_Rsv2zl"_s, u"member [UD_Rsv2zl.\"family\"]|[UD_Rsv2zl.\"snils\"]|[UD_Rsv2zl.\"sum0\"]"_s)});
    EXPECT_EQ(printed.lines,
              (QStringList{u"112-233-445 95 1960 2.5"_s, u"01.01.2010-31.03.2010"_s, u"member ||0"_s}));
    EXPECT_TRUE(printed.unknownNames.isEmpty()) << printed.unknownNames.join(u", ").toStdString();
}

TEST(CalculationLists, Rv3HasNoTfomsNumberAndNoSecondColumnOfLine100)
{
    CalculationLists lists;
    TRsv3 calculation;
    calculation.reg_pfr = u"087-001-000001"_s;
    // The record has this field, but the RV-3 dataset does not offer it, so the text must not
    // appear and the name must be reported.
    calculation.reg_tfoms = u"never shown"_s;
    calculation.setCell(u"s_100_3", 5.5);
    calculation.setCell(u"s_200_6", 2);
    lists.Rsv3Records = {calculation};

    const Printed printed = print(
        lists, {master(u"UD_Rsv3"_s, u"[UD_Rsv3.\"reg_pfr\"]|[UD_Rsv3.\"reg_tfoms\"]|[UD_Rsv3.\"s_100_3\"]|"
                                     u"[UD_Rsv3.\"s_100_4\"]|[UD_Rsv3.\"s_200_6\"] [UD_Rsv3.\"s_530_3\"]"_s)});
    // The last 0 is s_530_3, which is on the form but was not set. The gap before "2" is s_100_4,
    // which the form does not have.
    EXPECT_EQ(printed.lines, QStringList{u"087-001-000001||5.5||2 0"_s});
    EXPECT_EQ(printed.unknownNames, (QStringList{u"UD_Rsv3.reg_tfoms"_s, u"UD_Rsv3.s_100_4"_s}));
}

} // namespace
} // namespace calculation_records_test

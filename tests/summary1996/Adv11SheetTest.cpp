/*
 * Checks the arithmetic that carries debts between periods and years, first on rows held in
 * memory, then on rows stored in adv11.dbf. The carry-over takes a sheet and returns changes,
 * where a key with amounts writes a row and a key without them deletes it. The in-memory tests
 * apply those changes through a small helper, and the table tests hand them to the table, which
 * must end in the same kind of state. Rows are keyed by kind and period within one sheet year, and
 * an overpayment is kept on the end-debt row of the year after the sheet, called the carry row
 * here.
 */
#include "summary1996/Adv11Sheet.h"
#include "tests/support/shell/TestBase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Adv11Amounts and not in the test's unnamed one. Otherwise a failed comparison would not print
// the three parts this way.
void PrintTo(const Adv11Amounts& amounts, std::ostream* os)
{
    *os << "(" << amounts.strah << ", " << amounts.nakop << ", " << amounts.dop << ")";
}

// The number printed is the one the tip column holds, so a failure can be compared with the stored
// rows: tip 3 is a payment.
void PrintTo(Adv11Kind kind, std::ostream* os)
{
    *os << "tip " << int(kind);
}

} // namespace vorn

namespace vorn::test::adv11_sheet_test {
namespace {

constexpr Adv11Kind Start = Adv11Kind::StartDebt;
constexpr Adv11Kind Accrued = Adv11Kind::Accrued;
constexpr Adv11Kind Paid = Adv11Kind::Paid;
constexpr Adv11Kind End = Adv11Kind::EndDebt;

// Takes the rows by value and works on that copy, so the caller's sheet stays as it was and can
// serve as the base of the expected rows.
Adv11Rows applied(Adv11Rows rows, const Adv11Changes& changes)
{
    for (const auto& [key, amounts] : changes) {
        // An empty optional deletes the row, while amounts of zero are still a row. Erasing a key
        // that is not there does nothing.
        if (amounts)
            rows[key] = *amounts;
        else
            rows.erase(key);
    }
    return rows;
}

// Builds changes that only write and never delete, so rows already stored under other keys stay. A
// test that wants exactly these rows has to empty the year first.
Adv11Changes settingAll(const Adv11Rows& rows)
{
    Adv11Changes changes;
    for (const auto& [key, amounts] : rows)
        changes.emplace(key, amounts);
    return changes;
}

Adv11Rows ofKind(const Adv11Rows& rows, Adv11Kind kind)
{
    Adv11Rows picked;
    for (const auto& [key, amounts] : rows) {
        if (key.first == kind)
            picked.emplace(key, amounts);
    }
    return picked;
}

// ---- the carry-over over rows ---------------------------------------------------------------

// One period with a start debt, an accrued amount and a payment on the insurance part, and an
// end row from before: what the end-of-year carry-over leaves on the period and the carry row,
// halves of a rouble rounded away from zero.
TEST(Adv11CarryOverTest, EndOfYearRoundsTheAmountsItReads)
{
    // For the end row, no value and 0 are different results: no value means the row is gone, 0
    // means a row of zeros stays because its overpayment went to the carry row.
    struct Case {
        double start, accrued, paid;
        bool rounding;
        std::optional<double> end;   // nothing: the end row is deleted
        std::optional<double> carry; // nothing: no carry row
    };
    // The case 3 - 1.5 shows that the inputs are rounded and not the result: 1.5 becomes 2 and
    // leaves 1, whereas rounding the difference 1.5 would give 2. In 100 + 50 - 200 the -50 moves
    // to the carry row and the period keeps zeros.
    const Case cases[] = {
        {0.5, 0, 0, true, 1, std::nullopt},             {1.5, 0, 0, true, 2, std::nullopt},
        {2.5, 0, 0, true, 3, std::nullopt},             {0.5, 0, 0, false, 0.5, std::nullopt},
        {0.49, 0, 0, true, std::nullopt, std::nullopt}, {0, 10.5, 0, true, 11, std::nullopt},
        {0, 11.5, 0, true, 12, std::nullopt},           {3, 0, 1.5, true, 1, std::nullopt},
        {0, 0, 0.5, true, 0, -1},                       {0, 0, 2.5, true, 0, -3},
        {-0.5, 0, 0, true, 0, -1},                      {100, 50, 200, true, 0, -50},
        {0.25, 0, 0.75, false, 0, -0.5},
        // Kopecks that a binary sum leaves a hair off zero or off their kopeck.
        {0.1, 0.2, 0.3, false, std::nullopt, std::nullopt}, {1745.55, 18204.92, 19950.47, false, std::nullopt, std::nullopt},
        {0.1, 0.2, 0.29, false, 0.01, std::nullopt},        {0.3, 0, 0.1 + 0.2, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.accrued << " - " << c.paid
                                          << (c.rounding ? " rounded" : ""));
        // The end row of 99 is stale on purpose. A case that computes nothing must delete it, and
        // the other cases must replace it and not add to it.
        const Adv11Rows sheet = {{{Start, 2005}, {c.start, 0, 0}},
                                 {{Accrued, 2005}, {c.accrued, 0, 0}},
                                 {{Paid, 2005}, {c.paid, 0, 0}},
                                 {{End, 2005}, {99, 0, 0}}};
        const Adv11Changes changes = Adv11CarryOver{2005, 2005, c.rounding}.toEndOfYear(sheet);

        // The expected sheet starts as a copy of the input, so the comparison also proves that the
        // start, accrued and paid rows are left alone.
        Adv11Rows expected = sheet;
        expected.erase({End, 2005});
        if (c.end)
            expected[{End, 2005}] = {*c.end, 0, 0};
        if (c.carry)
            expected[{End, 2006}] = {*c.carry, 0, 0};
        EXPECT_EQ(applied(sheet, changes), expected);
    }
}

// The start debts taken from the previous sheet's end debts, rounded when asked, replace or
// remove the start rows entered by hand.
TEST(Adv11CarryOverTest, StartOfYearTakesThePreviousEndDebts)
{
    // The previous year's end debt is the only input, with nothing accrued or paid, so the end row
    // repeats the start debt unless that is negative.
    struct Case {
        double previousEnd;
        bool rounding;
        std::optional<double> start; // nothing: no start row
        std::optional<double> end;   // nothing: no end row
    };
    const Case cases[] = {
        {0.5, true, 1, 1},     {0.49, true, std::nullopt, std::nullopt}, {1.5, true, 2, 2},
        {-2.5, true, -3, 0},   {0.5, false, 0.5, 0.5}, {0, true, std::nullopt, std::nullopt},
        {40, true, 40, 40},
    };
    // Both passes expect the same result, so the rows entered by hand must have no influence on
    // it.
    for (const bool handEntered : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.previousEnd << (c.rounding ? " rounded" : "")
                                              << (handEntered ? ", a start row entered by hand" : ""));
            Adv11Rows sheet;
            // With 0 or 0.49 carried over, these rows have to disappear. That checks deletion,
            // which an empty sheet could not show.
            if (handEntered)
                sheet = {{{Start, 2004}, {7, 7, 7}}, {{End, 2004}, {7, 7, 7}}};
            const Adv11Rows previous = {{{End, 2004}, {c.previousEnd, 0, 0}}};
            const Adv11Rows result =
                applied(sheet, Adv11CarryOver{2005, 2002, c.rounding}.fromPreviousYear(sheet, previous));

            Adv11Rows expected;
            if (c.start)
                expected[{Start, 2004}] = {*c.start, 0, 0};
            if (c.end)
                expected[{End, 2004}] = {*c.end, 0, 0};
            // A negative start debt is an overpayment: -2.5 is rounded to -3, the end row of 2004
            // becomes zeros and the whole -3 goes to the carry row of 2006.
            if (c.previousEnd < 0)
                expected[{End, 2006}] = {*c.start, 0, 0};
            EXPECT_EQ(result, expected);
        }
    }
}

// Rows of periods before the first year are neither read nor changed; the carry row is reset
// even when no period is left to process, and is not made when there is nothing to carry.
TEST(Adv11CarryOverTest, ChangesOnlyThePeriodsFromTheFirstYearAndTheCarryRow)
{
    // If 2002 were read, 5 - 9 would carry -4 to 2006, and the previous sheet's 8 would become a
    // start debt. With 2003 as the first year neither may happen.
    const Adv11Rows sheet = {{{Start, 2002}, {5, 0, 0}}, {{Paid, 2002}, {9, 0, 0}}, {{End, 2002}, {1, 0, 0}}};
    const Adv11Rows previous = {{{End, 2002}, {8, 0, 0}}};
    const Adv11CarryOver over{2005, 2003, true};
    EXPECT_TRUE(over.toEndOfYear(sheet).empty());
    EXPECT_TRUE(over.fromPreviousYear(sheet, previous).empty());

    Adv11Rows withCarry = sheet;
    withCarry[{End, 2006}] = {-4, 0, -1};
    // Resetting writes zeros to the carry row and does not delete it, so the expected change holds
    // amounts and not an empty optional.
    const Adv11Changes reset = {{{End, 2006}, Adv11Amounts{}}};
    // The first year 2006 lies after the sheet's year 2005, so there is no period to go through
    // and only the carry row is left to handle.
    const Adv11CarryOver beforeFirst{2005, 2006, true};
    EXPECT_EQ(beforeFirst.toEndOfYear(withCarry), reset);
    EXPECT_EQ(beforeFirst.fromPreviousYear(withCarry, previous), reset);
    EXPECT_TRUE(beforeFirst.toEndOfYear(sheet).empty());
}

// The parts are rounded one by one and keep their sign, so -0.5 becomes -1. The inner parentheses
// keep the commas of the braced values from being read as separate macro arguments.
TEST(Adv11AmountsTest, RoundsAHalfAwayFromZeroAndAdds)
{
    EXPECT_EQ((Adv11Amounts{2.5, 3.5, -0.5}.roundedToUnits()), (Adv11Amounts{3, 4, -1}));
    EXPECT_EQ((Adv11Amounts{10.5, 11.49, -1.5}.roundedToUnits()), (Adv11Amounts{11, 11, -2}));
    EXPECT_EQ((Adv11Amounts{149220.05, 20000.5, 1.005}.roundedToUnits()), (Adv11Amounts{149220, 20001, 1}));
    Adv11Amounts sum{1, 2, 3};
    sum += {0.5, -2, 4};
    EXPECT_EQ(sum, (Adv11Amounts{1.5, 0, 7}));
}

// What a sheet of whole roubles cannot hold as it is: the first amount with kopecks.
TEST(Adv11AmountsTest, FindsTheFirstAmountWithKopecks)
{
    // The result is the index of the part: 0 for strah, 1 for nakop, 2 for dop. The third case has
    // kopecks in two parts and must name the earlier one, and the last shows that a negative
    // amount counts too.
    const std::pair<Adv11Amounts, std::optional<int>> cases[] = {
        {{20000, -30, 99'999'999'999.0}, std::nullopt},
        {{20000.5, 0, 0}, 0},
        {{1, 0.01, 0.5}, 1},
        {{1, 2, -0.99}, 2},
    };
    for (const auto& [amounts, first] : cases)
        EXPECT_EQ(amounts.firstWithKopecks(), first) << amounts.strah << " " << amounts.nakop << " " << amounts.dop;
}

// ---- the table ------------------------------------------------------------------------------

class Adv11TableTest : public ::testing::Test {
protected:
    // The order of these members matters: the base is built in the folder and the table takes its
    // path from the base. They are destroyed in reverse, so the folder goes last.
    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    Adv11Table table{base.databasePath()};

    // Counts the rows of all years together, which shows a leftover or doubled row that reading a
    // single year could hide.
    int storedRows() const { return int(base.column(u"adv11.dbf"_s, u"year"_s).size()); }
};

// The carry-over of the sheet of 2005 from the sheet of 2004, the first year of the list being
// 2002, written to the table: the debts it leaves and the sums of the summary, and the same
// again when it runs a second time.
TEST_F(Adv11TableTest, CarriesTheDebtsOverWorkedExamples)
{
    struct Example {
        const char* name;
        bool fromPreviousYear;
        Adv11Rows previous; // the sheet of 2004
        Adv11Rows sheet;    // the sheet of 2005 before
        Adv11Rows starts, ends;
        Adv11Amounts startTotal, endTotal;
    };
    const Adv11Rows previous = {{{End, 2003}, {100, 20, 0}}, {{End, 2005}, {-30, 0, 0}}};
    // Start rows and an end row entered by hand, and a carry row that holds an old overpayment.
    const Adv11Rows byHand = {{{Start, 2002}, {5, 0, 0}}, {{Start, 2004}, {1, 2, 3}}, {{End, 2003}, {1, 1, 1}},
                              {{End, 2006}, {-7, 0, 0}}};
    // The two examples that use this sheet differ only in what was paid for 2005, so that payment
    // alone turns a debt into an overpayment.
    const auto sheetWith = [&byHand](Adv11Amounts paid2005) {
        Adv11Rows sheet = byHand;
        sheet[{Accrued, 2005}] = {500, 100, 10};
        sheet[{Paid, 2003}] = {100, 20, 0};
        sheet[{Paid, 2005}] = paid2005;
        return sheet;
    };
    // The start rows of 2002 and 2004 entered by hand are not here, because the previous sheet
    // ends with no debt on those periods.
    const Adv11Rows starts = {{{Start, 2003}, {100, 20, 0}}, {{Start, 2005}, {-30, 0, 0}}};
    // In the first example 2003 comes to 100 - 100 = 0 and gets no end row, 2005 comes to -30 +
    // 500 - 400 = 70, and the old carry of -7 is reset to zeros. Paying 600 gives -130, which goes
    // to the carry row. In the last example -10 of 2003 and -5 of 2005 add up to -15 there.
    const Example examples[] = {
        {"payments cover the debts", true, previous, sheetWith({400, 100, 10}), starts,
         {{{End, 2005}, {70, 0, 0}}, {{End, 2006}, {0, 0, 0}}}, {70, 20, 0}, {70, 0, 0}},
        {"an overpayment", true, previous, sheetWith({600, 100, 10}), starts,
         {{{End, 2005}, {0, 0, 0}}, {{End, 2006}, {-130, 0, 0}}}, {70, 20, 0}, {-130, 0, 0}},
        {"overpayments of two periods", false, {},
         {{{Start, 2003}, {0, 5, 0}}, {{Paid, 2003}, {10, 0, 0}}, {{Accrued, 2005}, {20, 0, 0}}, {{Paid, 2005}, {0, 3, 0}}},
         {{{Start, 2003}, {0, 5, 0}}},
         {{{End, 2003}, {0, 5, 0}}, {{End, 2005}, {20, 0, 0}}, {{End, 2006}, {-10, -3, 0}}}, {0, 5, 0}, {10, 2, 0}},
        {"overpayments of two periods on one part", false, {},
         {{{Paid, 2003}, {10, 0, 0}}, {{Accrued, 2005}, {0, 2, 0}}, {{Paid, 2005}, {5, 0, 0}}, {{End, 2006}, {-7, 0, 0}}},
         {},
         {{{End, 2003}, {0, 0, 0}}, {{End, 2005}, {0, 2, 0}}, {{End, 2006}, {-15, 0, 0}}}, {}, {-15, 2, 0}},
    };
    const Adv11CarryOver over{2005, 2002, true};
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // The table is shared by the examples and the changes below only write, so rows of the
        // example before would otherwise stay in both years.
        table.removeSheet(2004);
        table.removeSheet(2005);
        table.apply(2004, settingAll(example.previous));
        table.apply(2005, settingAll(example.sheet));

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            // The sheet is read back on each run, so the second run starts from what the first one
            // stored. An overpayment of -130 must stay -130 and not grow to -260.
            const Adv11Rows sheet = table.rows(2005);
            table.apply(2005, example.fromPreviousYear ? over.fromPreviousYear(sheet, table.rows(2004))
                                                       : over.toEndOfYear(sheet));
            const Adv11Rows result = table.rows(2005);
            EXPECT_EQ(ofKind(result, Start), example.starts);
            EXPECT_EQ(ofKind(result, End), example.ends);
            EXPECT_EQ(ofKind(result, Accrued), ofKind(example.sheet, Accrued));
            EXPECT_EQ(ofKind(result, Paid), ofKind(example.sheet, Paid));
            EXPECT_EQ(table.total(2005, Start), example.startTotal);
            EXPECT_EQ(table.total(2005, End), example.endTotal);
            EXPECT_EQ(table.rows(2004), example.previous);
        }
    }
}

TEST_F(Adv11TableTest, AppliesChangesToTheRowsOfOneYear)
{
    table.apply(2004, {{{End, 2005}, Adv11Amounts{-3, 0, 0}}});
    // The last change deletes an end row that was never stored, which must pass without effect.
    // Three rows of 2005 and one of 2004 make the 4 counted below.
    table.apply(2005, {{{Start, 2003}, Adv11Amounts{1.25, 2, 3}},
                       {{Paid, 2005}, Adv11Amounts{4, 5, 6.5}},
                       {{End, 2006}, Adv11Amounts{-1, 0, 0}},
                       {{End, 2004}, std::nullopt}});
    EXPECT_EQ(table.rows(2005), (Adv11Rows{{{Start, 2003}, {1.25, 2, 3}},
                                           {{Paid, 2005}, {4, 5, 6.5}},
                                           {{End, 2006}, {-1, 0, 0}}}));
    EXPECT_EQ(storedRows(), 4);

    // The start row is overwritten in place and the payment deleted, so the count falls from 4 to
    // 3. A replaced row stored as a second one would keep it at 4.
    table.apply(2005, {{{Start, 2003}, Adv11Amounts{7, 0, 0}}, {{Paid, 2005}, std::nullopt}});
    EXPECT_EQ(table.rows(2005), (Adv11Rows{{{Start, 2003}, {7, 0, 0}}, {{End, 2006}, {-1, 0, 0}}}));
    EXPECT_EQ(storedRows(), 3);
    EXPECT_EQ(table.rows(2004), (Adv11Rows{{{End, 2005}, {-3, 0, 0}}}));
    EXPECT_TRUE(table.rows(2003).empty());
}

// A second row of a kind and period (entered elsewhere): the first one is the row of the sheet,
// and the sums take both.
TEST_F(Adv11TableTest, ReadsTheFirstOfTwoRowsOfAPeriodAndSumsBoth)
{
    // The third record repeats the payment for 2004. The sheet shows 10 and 1 from the first
    // record, while the totals are 10 + 2 + 5 = 17, 1 and 0.5.
    base.fill(u"adv11.dbf"_s, {u"year"_s, u"tip"_s, u"period"_s, u"strah"_s, u"nakop"_s, u"dop"_s},
              {{2005, 3, 2004, 10.0, 1.0, 0.0}, {2005, 3, 2005, 2.0, 0.0, 0.0}, {2005, 3, 2004, 5.0, 0.0, 0.5}});
    EXPECT_EQ(table.rows(2005), (Adv11Rows{{{Paid, 2004}, {10, 1, 0}}, {{Paid, 2005}, {2, 0, 0}}}));
    EXPECT_EQ(table.total(2005, Paid), (Adv11Amounts{17, 1, 0.5}));
    EXPECT_EQ(table.total(2005, Start), Adv11Amounts{});
}

// The header lives on the accrued row of the sheet's own year, so its amounts are also that row's
// amounts. A year that has only other rows, as 2004 here, has no header.
TEST_F(Adv11TableTest, KeepsTheHeaderRowAndRemovesTheWholeSheet)
{
    EXPECT_FALSE(table.header(2005));
    Adv11Header header;
    header.kateg = u"НР"_s;
    header.doptarif = u"ЛЕТ"_s;
    header.kolP = 3;
    header.kolSzv = 125;
    header.regr = u"Р"_s;
    header.tipAdv = u"МЕЖРАСЧЕТНАЯ"_s;
    header.dForm = QDate(2006, 2, 1);
    header.dZapol = QDate(2006, 2, 3);
    header.amounts = {500.5, 100, 10};
    table.putHeader(2005, header);
    table.apply(2005, {{{Paid, 2005}, Adv11Amounts{400, 0, 0}}, {{End, 2006}, Adv11Amounts{-1, 0, 0}}});
    table.apply(2004, {{{End, 2004}, Adv11Amounts{2, 0, 0}}});

    // The second save clears a text and a date as well as changing values, so an emptied field
    // must overwrite the stored one. The fields left alone, kolSzv and dForm, must come back as
    // before.
    header.kateg = u"ПНЭД"_s;
    header.doptarif.clear();
    header.kolP = 4;
    header.regr = u"М"_s;
    header.tipAdv = u"ПОЛНАЯ"_s;
    header.dZapol = QDate();
    header.amounts = {600, 0, 0};
    table.putHeader(2005, header);

    const std::optional<Adv11Header> read = table.header(2005);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kateg, header.kateg);
    EXPECT_EQ(read->doptarif, QString());
    EXPECT_EQ(read->kolP, 4);
    EXPECT_EQ(read->kolSzv, 125);
    EXPECT_EQ(read->regr, header.regr);
    EXPECT_EQ(read->tipAdv, header.tipAdv);
    EXPECT_EQ(read->dForm, header.dForm);
    EXPECT_FALSE(read->dZapol.isValid());
    EXPECT_EQ(read->amounts, header.amounts);
    // A total of 600 proves that the second save replaced the row. A second accrued row would have
    // given 500.5 + 600 = 1100.5.
    EXPECT_EQ(table.total(2005, Accrued), header.amounts);
    EXPECT_EQ(table.rows(2005).at({Accrued, 2005}), header.amounts);
    EXPECT_FALSE(table.header(2004));

    table.removeSheet(2005);
    EXPECT_TRUE(table.rows(2005).empty());
    EXPECT_FALSE(table.header(2005));
    EXPECT_EQ(table.rows(2004), (Adv11Rows{{{End, 2004}, {2, 0, 0}}}));
    EXPECT_EQ(storedRows(), 1);
}

} // namespace
} // namespace vorn::test::adv11_sheet_test

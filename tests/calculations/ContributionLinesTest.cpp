/*
 * Checks how contributionLines turns bases and a category's rates into whole sums. Each column
 * holds the period's total, then its three months, and the expected months add up to the rounded
 * total. The cases go from rounding carried between months, through the bounds of a single sum, to
 * fixed amounts mixed with percentages.
 */
#include "calculations/ContributionLines.h"

#include <gtest/gtest.h>

namespace vorn::contribution_lines_test {
namespace {

using Column = std::array<qint64, 4>;

CategoryRates olderInsurance(double percent)
{
    CategoryRates rates;
    rates.groups[1].strah = percent;
    return rates;
}

TEST(ContributionLinesTest, MonthsMakeUpWhatRoundingLost)
{
    ContributionBases bases;
    bases.older = {30003, 10001, 10001, 10001};
    const ContributionLines lines = contributionLines(bases, olderInsurance(20));
    // Months come from the rounded running total less the months before: 2000.2, 4000.4 and 6000.6
    // round to 2000, 4000 and 6001, which leaves 2001 for the third.
    EXPECT_EQ(lines.insurance, (Column{6001, 2000, 2000, 2001}));
    EXPECT_EQ(lines.accumulative, (Column{}));
}

TEST(ContributionLinesTest, RoundingAndBoundsOfEachLine)
{
    struct Case {
        qint64 medical;
        double percent;
        double fixed;
        qint64 expected;
    };
    // 2.5 gives 3 and 3.5 gives 4, so halves go up, not to even; negative results become 0, and
    // the last case stays at 99999999999.
    for (const Case& c : {Case{150000, 1.1, 0, 1650}, Case{250, 1, 0, 3}, Case{350, 1, 0, 4}, Case{-500, 2, 0, 0},
                          Case{100, 0, -3, 0}, Case{99999999999, 200, 0, 99999999999}}) {
        CategoryRates rates;
        rates.groups[0].strah = c.percent;
        rates.groups[0].s_strah = c.fixed;
        ContributionBases bases;
        bases.medical[0] = c.medical;
        EXPECT_EQ(contributionLines(bases, rates).ffoms[0], c.expected) << c.medical << " at " << c.percent;
    }
}

TEST(ContributionLinesTest, FixedSumsCountInTheFirstMonthAndEachGroupHasItsRates)
{
    CategoryRates rates;
    rates.groups[0] = {2, 3, 0, 10};  // ФФОМС, ТФОМС with a fixed 10
    rates.groups[1] = {14, 6, 5, 1};  // older: insurance and accumulative
    rates.groups[2] = {20, 0, 0, 0};  // younger: insurance only
    ContributionBases bases;
    bases.older = {300, 100, 100, 100};
    bases.younger = {30, 10, 10, 10};
    bases.medical = {330, 110, 110, 110};
    const ContributionLines lines = contributionLines(bases, rates);
    EXPECT_EQ(lines.insurance, (Column{53, 21, 16, 16})) << "42 + 5 + 6; 14 + 5 + 2; then 16 each";
    EXPECT_EQ(lines.accumulative, (Column{19, 7, 6, 6}));
    EXPECT_EQ(lines.ffoms, (Column{7, 2, 2, 3}));
    // With the fixed 10 in month one the running totals are 13.3, 16.6 and 19.9, rounded 13, 17
    // and 20, hence 13, 4 and 3.
    EXPECT_EQ(lines.tfoms, (Column{20, 13, 4, 3}));
}

} // namespace
} // namespace vorn::contribution_lines_test

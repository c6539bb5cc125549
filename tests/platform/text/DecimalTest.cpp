/*
 * Checks the arithmetic of Decimal: building values from doubles or scaled integers, taking
 * percentages, adding, multiplying, dividing, rounding, and going back to text or double. The
 * rounding tests build an exact value, round it once as the last step and compare its text, so a
 * lost digit or a stray sign shows in the result. Input with no decimal value, a zero divisor and
 * results beyond the range must throw.
 */
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;

namespace decimal_test {

// The money rounding on exact values: every half goes away from zero, whatever a double of the
// same value would have been.
TEST(Decimal, RoundsHalvesAwayFromZeroOnTheExactValue)
{
    struct Case {
        const char* what;
        Decimal value;
        int decimals;
        const char* expected;
    };
    // The sum case adds 1745.55, 18204.92 and 350.03 to exactly 20300.50, a tie that goes up to
    // 20301. Any binary residue just below the tie would give 20300.
    const Case cases[] = {
        {"63808.75 × 26 %: 16590.275 in decimals, 16590.27499… in binary",
         Decimal::of(63808.75).percent(Decimal::of(26)), 2, "16590.28"},
        {"33106.75 × 6 %: 1986.405", Decimal::of(33106.75).percent(Decimal::of(6)), 2, "1986.41"},
        {"a negative half", -Decimal::of(33106.75).percent(Decimal::of(6)), 2, "-1986.41"},
        {"just below a half", Decimal::of(2.344), 2, "2.34"},
        {"just above a half", Decimal::of(2.346), 2, "2.35"},
        {"2.675, stored in binary just below the half", Decimal::of(2.675), 2, "2.68"},
        {"half a kopeck", Decimal::of(0.005), 2, "0.01"},
        {"minus half a kopeck", Decimal::of(-0.005), 2, "-0.01"},
        {"less than half a kopeck below zero is zero, unsigned", Decimal::of(-0.004), 2, "0.00"},
        {"half a rouble", Decimal::of(216.5), 0, "217"},
        {"minus half a rouble", Decimal::of(-0.5), 0, "-1"},
        {"an even rouble and a half", Decimal::of(2.5), 0, "3"},
        {"a large sum: 99 999 999 999.995", Decimal::ofUnits(99'999'999'999'995, 3), 2, "100000000000.00"},
        {"a large product: 12 345 678 901.25 × 2 % = 246 913 578.025",
         Decimal::of(12'345'678'901.25).percent(Decimal::of(2)), 2, "246913578.03"},
        {"a sum of binary-inexact amounts, exact in decimals",
         Decimal::of(1745.55) + Decimal::of(18204.92) + Decimal::of(350.03), 0, "20301"},
        {"already fewer places", Decimal::of(12.5), 2, "12.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The places to print come from the expected text itself: "16590.28" has two characters
        // after its point, and "217" has no point, so the section is empty and the count is 0.
        const int decimals = QString::fromLatin1(c.expected).section(u'.', 1).size();
        EXPECT_EQ(c.value.rounded(c.decimals).toFixed(decimals), QString::fromLatin1(c.expected));
    }
}

TEST(Decimal, ASharePerDayRoundsItsExactQuotient)
{
    // 866.00 a month: 27 of 28 days is 835.0714…, 7 of 28 exactly 216.5
    EXPECT_EQ((Decimal::of(866) * 27).dividedRounded(28, 2).toFixed(2), QStringLiteral("835.07"));
    // 866 × 7 = 6062, and 6062 / 28 is exactly 216.5, so the tie must leave zero in both
    // directions.
    EXPECT_EQ((Decimal::of(866) * 7).dividedRounded(28, 0).toFixed(0), QStringLiteral("217"));
    EXPECT_EQ((Decimal::of(-866) * 7).dividedRounded(28, 0).toFixed(0), QStringLiteral("-217"));
    // The sign may come from the divisor: 1 / -8 = -0.125, a tie at two places.
    EXPECT_EQ(Decimal::of(1).dividedRounded(-8, 2).toFixed(2), QStringLiteral("-0.13"));
    EXPECT_THROW(Decimal::of(1).dividedRounded(0, 2), std::domain_error);
}

TEST(Decimal, StandsForTheShortestDecimalOfADoubleAndReadsBack)
{
    const double values[] = {0.1, 0.3, 2.675, 16590.275, 463000.0, -1986.405, 99'999'999'999.99, 1e-12, 0.0, 5e20};
    for (const double x : values) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Decimal::of(x).toDouble(), x);
    }
    // The shortest decimal of this sum is 0.30000000000000004, that is 30000000000000004 units at
    // 17 places; it must not be tidied to 0.3.
    EXPECT_EQ(Decimal::of(0.1 + 0.2), Decimal::ofUnits(30000000000000004, 17)) << "a binary sum is what it is";
    EXPECT_EQ(Decimal::of(0.1) + Decimal::of(0.2), Decimal::of(0.3));
    EXPECT_EQ(Decimal::ofUnits(1234, 2), Decimal::of(12.34));
    EXPECT_LT(Decimal::of(-0.01), Decimal(0));
    EXPECT_GT(Decimal::of(463000.01), Decimal(463000));
    // Asking for fewer places than the value has rounds as amounts do: 1986.405 becomes 198641
    // hundredths.
    EXPECT_EQ(Decimal::of(1986.405).units(2), 198641);
    EXPECT_EQ(Decimal::of(-0.5).units(0), -1);
    EXPECT_THROW(Decimal::of(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(Decimal::of(1e300), std::overflow_error);
    // Each factor fits by itself, but the product, 1e40, does not.
    EXPECT_THROW(Decimal::of(1e20) * Decimal::of(1e20), std::overflow_error);
}

} // namespace decimal_test

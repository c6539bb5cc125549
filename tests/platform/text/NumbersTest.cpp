/*
 * Checks the number helpers that work on plain doubles and text: rounding to even, rounding away
 * from zero, formatting and parsing. The two rounding rules differ on ties, so 2.5 gives 2 under
 * one and 3 under the other. Parsing reports failure as an empty optional, so zero stays a valid
 * result.
 */
#include "platform/text/Numbers.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vorn;

namespace numbers_test {

TEST(Numbers, RoundHalvesToEven)
{
    // A tie goes to the even neighbour: 1.5 and 2.5 both give 2. The values 2.4999 and 2.5001 are
    // no ties and go to the nearest integer.
    const std::pair<double, qint64> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {130.5, 130}, {131.5, 132}, {0, 0},
    };
    for (auto [x, expected] : cases)
        EXPECT_EQ(roundHalfEven(x), expected) << x;
}

// On the decimal that the double stands for, as the amount was typed or stored.
TEST(Numbers, Round2TakesHalvesAwayFromZero)
{
    const std::pair<double, double> cases[] = {
        {0.125, 0.13}, {-0.125, -0.13}, {2.675, 2.68} /* stored just below the half */, {1.004, 1.0}, {-1.004, -1.0},
        {100.0, 100.0}, {0.0, 0.0}, {1234567.895, 1234567.9}, {0.005, 0.01}, {-0.005, -0.01},
        {14.0 * 20.0 / 100.0, 2.8}, {2.346, 2.35}, {2.344, 2.34}, {-2.346, -2.35},
    };
    for (auto [x, expected] : cases)
        EXPECT_DOUBLE_EQ(round2(x), expected) << x;
}

TEST(Numbers, RoundUnitsTakesHalvesAwayFromZero)
{
    EXPECT_EQ(roundUnits(2.5), 3.0);
    EXPECT_EQ(roundUnits(-2.5), -3.0);
    EXPECT_EQ(roundUnits(2.49), 2.0);
    EXPECT_EQ(roundUnits(216.5), 217.0);
    const std::pair<double, qint64> whole[] = {{216.5, 217}, {-216.5, -217}, {7274.4, 7274}, {0.49, 0}, {2.5, 3}};
    for (auto [x, expected] : whole)
        EXPECT_EQ(wholeUnitsOf(x), expected) << x;
}

TEST(Numbers, FormattingIgnoresTheLocale)
{
    // A default-constructed QLocale takes the current default, so this holds what the last line
    // restores; the setting is process-wide and would otherwise reach later tests. Russian uses a
    // decimal comma, which would show in the texts below if formatting followed the locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(formatFixed(1234.5, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(formatFixed(-0.001, 2), QStringLiteral("0.00"));
    EXPECT_EQ(formatFixed(-12.5, 1), QStringLiteral("-12.5"));
    EXPECT_EQ(formatFixed(1986.405, 2), QStringLiteral("1986.41")) << "rounded as amounts are";
    EXPECT_EQ(formatFixed(-0.005, 2), QStringLiteral("-0.01"));
    EXPECT_TRUE(formatFixed(3e25, 0).startsWith(QStringLiteral("3000000000000000"))) << "far beyond any amount";
    // The trailing binary digits of the sum, 0.30000000000000004, must not reach the text.
    EXPECT_EQ(formatNumber(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(formatNumber(1500), QStringLiteral("1500"));
    EXPECT_EQ(formatNumber(-26.5), QStringLiteral("-26.5"));
    QLocale::setDefault(saved);
}

TEST(Numbers, ParsingAcceptsCommaAndRejectsGarbage)
{
    EXPECT_EQ(parseNumber(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_EQ(parseNumber(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(parseNumber(QStringLiteral("-3")), -3.0);
    for (const char* bad : {"", "  ", "1,2,3", "abc", "12р", "inf", "nan"})
        EXPECT_FALSE(parseNumber(QString::fromUtf8(bad)).has_value()) << bad;
    EXPECT_EQ(parseInteger(QStringLiteral(" 42 ")), 42);
    // 2^63 - 1 has no exact double, so parsing by way of double could not return it.
    EXPECT_EQ(parseInteger(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max());
    EXPECT_FALSE(parseInteger(QStringLiteral("4.2")).has_value());
}

} // namespace numbers_test

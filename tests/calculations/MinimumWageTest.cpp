#include "calculations/MinimumWage.h"

#include <gtest/gtest.h>

namespace vorn::minimum_wage_test {
namespace {

CategoryRates farmRates()
{
    CategoryRates rates;
    rates.groups[0] = {3.1, 2, 0, 0};
    rates.groups[1] = {20, 0, 0, 0};
    rates.groups[2] = {14, 6, 0, 0};
    rates.min_trud = 4330;
    return rates;
}

// 20 % of 4330: 866.00 a month for a person born up to 1966.
TEST(MinimumWageTest, APeriodAddsWholeMonthsAndTheDaysOfItsFirstAndLastMonth)
{
    struct Case {
        QDate begin;
        QDate end;
        const char* kopecks;
    };
    for (const Case& c : {
             Case{QDate(2010, 1, 1), QDate(2010, 12, 31), "10392.00"},
             Case{QDate(2010, 2, 1), QDate(2010, 12, 31), "9495.07"}, // 9 × 866 + 866 × 27 / 28 + 866
             Case{QDate(2010, 3, 15), QDate(2010, 3, 15), "0.00"},
             Case{QDate(2010, 1, 1), QDate(2010, 1, 1), "27.94"},     // 866 / 31
             Case{QDate(2010, 5, 10), QDate(2010, 5, 20), "279.35"},  // 866 × 10 / 31
             Case{QDate(2010, 5, 31), QDate(2010, 6, 30), "866.00"},
             Case{QDate(2010, 12, 31), QDate(2010, 12, 31), "0.00"},
             Case{QDate(2010, 6, 30), QDate(2010, 6, 1), "0.00"},
         }) {
        SCOPED_TRACE(c.begin.toString(Qt::ISODate).toStdString() + " " + c.end.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(minimumWageContributions({{c.begin, c.end}}, farmRates(), 1950, 2)[0].toFixed(2),
                  QString::fromLatin1(c.kopecks));
    }
}

TEST(MinimumWageTest, ThePensionRatesFollowTheBirthYearAndTheMedicalOnesDoNot)
{
    const CategoryRates rates = farmRates();
    EXPECT_EQ(minimumWageRates(rates, 1966), (FundAmounts{20, 0, 3.1, 2}));
    EXPECT_EQ(minimumWageRates(rates, 1967), (FundAmounts{14, 6, 3.1, 2}));

    // A member over the whole year at 14 %: 7274.4, kept whole.
    const auto member = minimumWageContributions({{QDate(2010, 1, 1), QDate(2010, 12, 31)}}, rates, 1980, 0);
    EXPECT_EQ(member[0].toFixed(0), QStringLiteral("7274"));
    // Two periods add up before the sum is rounded: 866 + 866 × 10 / 31.
    const auto head = minimumWageContributions(
        {{QDate(2010, 1, 1), QDate(2010, 1, 31)}, {QDate(2010, 5, 10), QDate(2010, 5, 20)}}, rates, 1950, 2);
    EXPECT_EQ(head[0].toFixed(2), QStringLiteral("1145.35"));
    // 3.1 % of 4330 is 134.23 a month; 7 of 28 days of February exactly 33.5575.
    const auto february = minimumWageContributions({{QDate(2011, 2, 21), QDate(2011, 2, 28)}}, rates, 1950, 2);
    EXPECT_EQ(february[2].toFixed(2), QStringLiteral("33.56"));
}

} // namespace
} // namespace vorn::minimum_wage_test

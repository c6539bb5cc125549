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

// 20 % of 4330: 866.00 a month for a person born up to 1966; every day of the calculation's
// year counts, worked out by hand from the days of each month.
TEST(MinimumWageTest, APeriodAddsWholeMonthsAndTheDaysOfItsFirstAndLastMonth)
{
    struct Case {
        QDate begin;
        QDate end;
        const char* kopecks;
    };
    for (const Case& c : {
             Case{QDate(2010, 1, 1), QDate(2010, 12, 31), "10392.00"},
             Case{QDate(2010, 2, 1), QDate(2010, 12, 31), "9526.00"},  // 11 months
             Case{QDate(2010, 4, 1), QDate(2010, 6, 30), "2598.00"},   // a quarter off 1 January
             Case{QDate(2010, 3, 15), QDate(2010, 3, 15), "27.94"},    // 866 / 31
             Case{QDate(2010, 12, 31), QDate(2010, 12, 31), "27.94"},
             Case{QDate(2010, 5, 10), QDate(2010, 5, 20), "307.29"},   // 866 × 11 / 31
             Case{QDate(2010, 5, 31), QDate(2010, 6, 30), "893.94"},   // 866 / 31 + 866
             Case{QDate(2010, 8, 10), QDate(2010, 9, 20), "1191.91"},  // 866 × 22 / 31 + 866 × 20 / 30
             Case{QDate(2009, 12, 1), QDate(2010, 1, 31), "866.00"},   // only January lies in 2010
             Case{QDate(2010, 12, 1), QDate(2011, 3, 31), "866.00"},   // only December
             Case{QDate(2011, 1, 1), QDate(2011, 1, 31), "0.00"},
             Case{QDate(2010, 6, 30), QDate(2010, 6, 1), "0.00"},
         }) {
        SCOPED_TRACE(c.begin.toString(Qt::ISODate).toStdString() + " " + c.end.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(minimumWageContributions({{c.begin, c.end}}, farmRates(), 1950, 2010, 2)[0].toFixed(2),
                  QString::fromLatin1(c.kopecks));
    }
}

TEST(MinimumWageTest, ThePensionRatesFollowTheBirthYearAndTheMedicalOnesDoNot)
{
    const CategoryRates rates = farmRates();
    EXPECT_EQ(minimumWageRates(rates, 1966), (FundAmounts{20, 0, 3.1, 2}));
    EXPECT_EQ(minimumWageRates(rates, 1967), (FundAmounts{14, 6, 3.1, 2}));

    // A member over the whole year at 14 %: 7274.4, kept whole.
    const auto member = minimumWageContributions({{QDate(2010, 1, 1), QDate(2010, 12, 31)}}, rates, 1980, 2010, 0);
    EXPECT_EQ(member[0].toFixed(0), QStringLiteral("7274"));
    // A member of one day, 31 December, at 14 %, 6 %, 3.1 % and 2 %: 606.20 / 31 is 19.55…
    const auto lastDay = minimumWageContributions({{QDate(2010, 12, 31), QDate(2010, 12, 31)}}, rates, 1980, 2010, 0);
    EXPECT_EQ(lastDay[0].toFixed(0), QStringLiteral("20"));
    EXPECT_EQ(lastDay[1].toFixed(0), QStringLiteral("8"));
    EXPECT_EQ(lastDay[2].toFixed(0), QStringLiteral("4"));
    EXPECT_EQ(lastDay[3].toFixed(0), QStringLiteral("3"));
    // Two periods add up before the sum is rounded: 866 + 866 × 11 / 31.
    const auto head = minimumWageContributions(
        {{QDate(2010, 1, 1), QDate(2010, 1, 31)}, {QDate(2010, 5, 10), QDate(2010, 5, 20)}}, rates, 1950, 2010, 2);
    EXPECT_EQ(head[0].toFixed(2), QStringLiteral("1173.29"));
    // 3.1 % of 4330 is 134.23 a month; 8 of 28 days of February 38.3514….
    const auto february = minimumWageContributions({{QDate(2011, 2, 21), QDate(2011, 2, 28)}}, rates, 1950, 2011, 2);
    EXPECT_EQ(february[2].toFixed(2), QStringLiteral("38.35"));
}

} // namespace
} // namespace vorn::minimum_wage_test

#include "calculations/MinimumWage.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

namespace vorn::minimum_wage_test {
namespace {

TEST(MinimumWageTest, APeriodAddsWholeMonthsAndTheDaysOfItsFirstAndLastMonth)
{
    struct Case {
        QDate begin;
        QDate end;
        double rate;
        double min_trud;
        double expected;
    };
    const double a = 866; // 20 % of 4330
    for (const Case& c : {
             Case{QDate(2010, 1, 1), QDate(2010, 12, 31), 20, 4330, 12 * a},
             Case{QDate(2010, 2, 1), QDate(2010, 12, 31), 20, 4330, 9 * a + a * 27 / 28 + a},
             Case{QDate(2010, 3, 15), QDate(2010, 3, 15), 20, 4330, 0},
             Case{QDate(2010, 1, 1), QDate(2010, 1, 1), 20, 4330, a / 31},
             Case{QDate(2010, 5, 10), QDate(2010, 5, 20), 20, 4330, a * 10 / 31},
             Case{QDate(2010, 5, 31), QDate(2010, 6, 30), 20, 4330, a},
             Case{QDate(2010, 12, 31), QDate(2010, 12, 31), 20, 4330, 0},
             Case{QDate(2010, 6, 30), QDate(2010, 6, 1), 20, 4330, 0},
         }) {
        EXPECT_NEAR(Rasch_min_trud(c.begin, c.end, c.rate, c.min_trud), c.expected, 1e-9)
            << c.begin.toString(Qt::ISODate).toStdString() << " " << c.end.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(round2(Rasch_min_trud(QDate(2010, 1, 1), QDate(2010, 12, 31), 20, 4330)), 10392.00);
    EXPECT_EQ(round2(Rasch_min_trud(QDate(2010, 2, 1), QDate(2010, 12, 31), 20, 4330)), 9495.07);
}

TEST(MinimumWageTest, ThePensionRatesFollowTheBirthYearAndTheMedicalOnesDoNot)
{
    CategoryRates rates;
    rates.groups[0] = {3.1, 2, 0, 0};
    rates.groups[1] = {20, 0, 0, 0};
    rates.groups[2] = {14, 6, 0, 0};
    rates.min_trud = 4330;
    EXPECT_EQ(minimumWageRates(rates, 1966), (FundAmounts{20, 0, 3.1, 2}));
    EXPECT_EQ(minimumWageRates(rates, 1967), (FundAmounts{14, 6, 3.1, 2}));

    // A member over the whole year at 14 %: 7274.4, kept whole.
    const FundAmounts member = minimumWageContributions({{QDate(2010, 1, 1), QDate(2010, 12, 31)}}, rates, 1980);
    EXPECT_EQ(roundHalfEven(member[0]), 7274);
    // Two periods add up.
    const FundAmounts head = minimumWageContributions(
        {{QDate(2010, 1, 1), QDate(2010, 1, 31)}, {QDate(2010, 5, 10), QDate(2010, 5, 20)}}, rates, 1950);
    EXPECT_NEAR(head[0], 866 + 866.0 * 10 / 31, 1e-9);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
}

} // namespace
} // namespace vorn::minimum_wage_test

/*
 * Checks the arithmetic of service lengths in years, months and days. kol_stag measures a period
 * with both end days counted and gives nothing when it ends before it begins; Summa_stag adds such
 * a length to a running total in place. Tables of worked cases cover each of them, and the last
 * test chains the two.
 */
#include "forms1996/ServiceLength.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn {

// Stands in vorn beside ServiceLength because GoogleTest finds it by argument-dependent lookup; a
// failure then shows the three figures.
void PrintTo(const ServiceLength& l, std::ostream* os)
{
    *os << l.years << " / " << l.months << " / " << l.days;
}

} // namespace vorn

namespace vorn::service_length_test {
namespace {

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

TEST(ServiceLength, LengthOfAPeriodInThirtyDayMonths)
{
    struct Case { QDate begin, end; ServiceLength length; };
    // The figures follow end day − begin day + 1, with 30 days borrowed when that is negative:
    // 31.01 to 01.02 is one month and 1 − 31 + 1 = −29 days, hence 1 day. Thirty-one days left
    // over still make just one month, as 01.01 to 31.01 shows.
    const Case cases[] = {
        {d(10, 5, 1990), d(10, 5, 1990), {0, 0, 1}},
        {d(1, 1, 2000), d(29, 1, 2000), {0, 0, 29}},
        {d(1, 1, 2000), d(30, 1, 2000), {0, 1, 0}},
        {d(1, 1, 2000), d(31, 1, 2000), {0, 1, 0}},
        {d(1, 2, 2001), d(28, 2, 2001), {0, 0, 28}},
        {d(1, 2, 2000), d(29, 2, 2000), {0, 0, 29}},
        {d(1, 2, 2000), d(1, 3, 2000), {0, 1, 1}},
        {d(2, 1, 2000), d(1, 2, 2000), {0, 1, 0}},
        {d(31, 1, 2000), d(1, 2, 2000), {0, 0, 1}},
        {d(31, 7, 1997), d(30, 8, 1997), {0, 1, 0}},
        {d(31, 7, 1997), d(31, 8, 1997), {0, 1, 1}},
        {d(28, 2, 1999), d(31, 3, 1999), {0, 1, 4}},
        {d(1, 3, 1999), d(28, 2, 2000), {0, 11, 28}},
        {d(15, 3, 1995), d(14, 3, 1996), {1, 0, 0}},
        {d(1, 1, 2000), d(31, 12, 2000), {1, 0, 0}},
        {d(1, 9, 1985), d(30, 6, 1991), {5, 10, 0}},
        {d(1, 1, 1990), d(31, 12, 2001), {12, 0, 0}},
        {d(1, 1, 1990), d(15, 1, 1990), {0, 0, 15}},
        {QDate(), QDate(), {0, 0, 1}}, // two empty dates are both 30.12.1899
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.begin.toString(u"dd.MM.yyyy") + u" – "_s + c.end.toString(u"dd.MM.yyyy")).toStdString());
        EXPECT_EQ(kol_stag(c.begin, c.end), c.length);
    }
}

TEST(ServiceLength, NoLengthWhenTheEndIsBeforeTheBegin)
{
    EXPECT_FALSE(kol_stag(d(2, 1, 2000), d(1, 1, 2000)).has_value());
    EXPECT_FALSE(kol_stag(d(1, 1, 2000), QDate()).has_value()) << "an empty end is 30.12.1899";
}

TEST(ServiceLength, TotalsCarryThirtyDaysAndTwelveMonths)
{
    struct Case { ServiceLength total, length, sum; };
    // Days carry before months: 17 + 13 days make a month, then 5 + 6 + 1 months make a year, so 3
    // + 1 years become 5.
    const Case cases[] = {
        {{0, 11, 28}, {0, 0, 29}, {1, 0, 27}},
        {{3, 5, 17}, {1, 6, 13}, {5, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {{99, 11, 29}, {0, 11, 29}, {100, 11, 28}},
    };
    for (const Case& c : cases) {
        ServiceLength total = c.total;
        Summa_stag(total, c.length);
        EXPECT_EQ(total, c.sum);
    }
}

TEST(ServiceLength, ATotalDependsOnHowServiceIsSplit)
{
    ServiceLength split;
    for (auto [begin, end] : {std::pair{d(1, 1, 2000), d(15, 1, 2000)}, std::pair{d(16, 1, 2000), d(31, 1, 2000)},
                              std::pair{d(2, 1, 2000), d(1, 1, 2000)}})
        Summa_stag(split, kol_stag(begin, end).value_or(ServiceLength{}));
    // Summed as days, 31 carry at 30 and leave 1, while the same January measured whole is exactly
    // one month.
    EXPECT_EQ(split, (ServiceLength{0, 1, 1})) << "15 + 16 days; the reversed period adds nothing";
    EXPECT_EQ(kol_stag(d(1, 1, 2000), d(31, 1, 2000)), (ServiceLength{0, 1, 0}));
}

} // namespace
} // namespace vorn::service_length_test

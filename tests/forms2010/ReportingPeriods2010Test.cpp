/*
 * Pins the bounds Granitsy_perioda gives for a year and a code: half-years in 2010, quarters in
 * the other years tried, and an empty result where the pair names no period.
 */
#include "forms2010/ReportingPeriods2010.h"

#include <gtest/gtest.h>

namespace vorn::reporting_periods2010_test {
namespace {

TEST(ReportingPeriods2010, HalfYearsIn2010AndQuartersAfter)
{
    // The same code means different dates by year: code 2 starts on 1 July in 2010 but on 1 April
    // in 2011.
    struct Case { int year; int code; QDate first; QDate last; };
    const Case cases[] = {
        {2010, 1, {2010, 1, 1}, {2010, 6, 30}},
        {2010, 2, {2010, 7, 1}, {2010, 12, 31}},
        {2011, 1, {2011, 1, 1}, {2011, 3, 31}},
        {2011, 2, {2011, 4, 1}, {2011, 6, 30}},
        {2011, 3, {2011, 7, 1}, {2011, 9, 30}},
        {2011, 4, {2011, 10, 1}, {2011, 12, 31}},
        {2012, 1, {2012, 1, 1}, {2012, 3, 31}},
        {2009, 4, {2009, 10, 1}, {2009, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.code));
        const auto bounds = Granitsy_perioda(c.year, c.code);
        ASSERT_TRUE(bounds.has_value());
        EXPECT_EQ(bounds->first, c.first);
        EXPECT_EQ(bounds->last, c.last);
    }
}

TEST(ReportingPeriods2010, NoBoundsForOtherCodes)
{
    // Codes 3 and 4 are good in 2011 but not in 2010, which has two halves. The last two pairs
    // fail by the year alone, since their code 1 is valid elsewhere.
    const std::pair<int, int> none[] = {{2010, 3}, {2010, 4}, {2010, 0}, {2011, 0}, {2011, 5}, {2011, -1},
                                        {0, 1}, {10000, 1}};
    for (auto [year, code] : none)
        EXPECT_FALSE(Granitsy_perioda(year, code).has_value()) << year << "/" << code;
}

TEST(ReportingPeriods2010, ADateLiesInThePeriodFromItsFirstToItsLastDay)
{
    // Dereferenced unchecked, as 2011/2 is among the pairs the first test expects to have bounds.
    const PeriodBounds second = *Granitsy_perioda(2011, 2);
    EXPECT_FALSE(second.contains(QDate(2011, 3, 31)));
    EXPECT_TRUE(second.contains(QDate(2011, 4, 1)));
    EXPECT_TRUE(second.contains(QDate(2011, 6, 30)));
    EXPECT_FALSE(second.contains(QDate(2011, 7, 1)));
}

} // namespace
} // namespace vorn::reporting_periods2010_test

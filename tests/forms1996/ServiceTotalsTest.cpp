#include "forms1996/ServiceTotals.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn {

void PrintTo(const PreferenceTotal& t, std::ostream* os)
{
    *os << static_cast<int>(t.kind) << ' ' << t.code.toStdString() << ' ' << t.length.years << " / "
        << t.length.months << " / " << t.length.days;
}

} // namespace vorn

namespace vorn::service_totals_test {
namespace {

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

constexpr auto kTer = PreferenceKind::Territorial;
constexpr auto kSpecial = PreferenceKind::Special;
constexpr auto kLong = PreferenceKind::LongService;

TEST(ServiceTotals, MainPeriodsMakeTheTotalAndEveryPeriodItsCodesTotalsInFirstSeenOrder)
{
    // Two organisations: the first with a split January (the second half with special
    // conditions and an extra period bearing a long-service code and the main period's
    // special code again), the second with the rest of the year in the same territory and a
    // reversed period that still names its code.
    const std::vector<ServiceOrganisation> record = {
        {{{{d(1, 1, 2000), d(15, 1, 2000), u"РКС"_s, {}, {}}, {}},
          {{d(16, 1, 2000), d(31, 1, 2000), {}, u"ЗП12А"_s, {}},
           {{d(16, 1, 2000), d(31, 1, 2000), {}, u"ЗП12А"_s, u"ЗП81ГД"_s}}}}},
        {{{{d(1, 2, 2000), d(31, 12, 2000), u"РКС"_s, {}, {}}, {}},
          {{d(2, 1, 2001), d(1, 1, 2001), u"МКС"_s, {}, {}}, {}}}},
    };
    const std::optional<ServiceTotals> totals = computeServiceTotals(record);
    ASSERT_TRUE(totals.has_value());
    EXPECT_EQ(totals->total, (ServiceLength{1, 0, 1})) << "15 + 16 days + 11 months; extra periods add nothing";
    const std::vector<PreferenceTotal> expected = {
        {kTer, u"РКС"_s, {0, 11, 15}},
        {kSpecial, u"ЗП12А"_s, {0, 1, 2}}, // the extra period's 16 days counted a second time
        {kLong, u"ЗП81ГД"_s, {0, 0, 16}},
        {kTer, u"МКС"_s, {0, 0, 0}},    // reversed: no length, but a total all the same
    };
    EXPECT_EQ(totals->preferences, expected);
}

TEST(ServiceTotals, TheSameCodeOfTwoKindsMakesTwoTotalsAndLongCodesAreCut)
{
    const std::vector<ServiceOrganisation> record = {
        {{{{d(1, 3, 1999), d(31, 3, 1999), u"КОД"_s, u"КОД"_s, u"ОЧЕНЬДЛИННЫЙКОД"_s}, {}}}}};
    const std::optional<ServiceTotals> totals = computeServiceTotals(record);
    ASSERT_TRUE(totals.has_value());
    const std::vector<PreferenceTotal> expected = {
        {kTer, u"КОД"_s, {0, 1, 0}}, {kSpecial, u"КОД"_s, {0, 1, 0}}, {kLong, u"ОЧЕНЬДЛИНН"_s, {0, 1, 0}}};
    EXPECT_EQ(totals->preferences, expected);
}

TEST(ServiceTotals, NothingWithoutOrganisationsAndZeroForOrganisationsWithoutPeriods)
{
    EXPECT_FALSE(computeServiceTotals({}).has_value());
    const std::optional<ServiceTotals> empty = computeServiceTotals({ServiceOrganisation{}});
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->total, ServiceLength{});
    EXPECT_TRUE(empty->preferences.empty());
}

} // namespace
} // namespace vorn::service_totals_test

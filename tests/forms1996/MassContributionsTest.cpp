#include "forms1996/MassContributions.h"

#include "tests/persons/MemQuestionnaires.h"
#include "tests/refbooks/MemRateTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::mass_contributions_test {
namespace {

constexpr int kYear = 2005;

// Category "Т" of 2002–2009 with per cents N×10 (insurance) and N×2 (accumulative) and fixed
// additions N and N×100 per birth group N, scale 7; additional category "Д" at 3 %.
class MassContributionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CategoryRates rates;
        rates.kod_regr = 7;
        for (int n = 1; n <= 3; ++n)
            rates.groups[std::size_t(n - 1)] = rateGroup(10.0 * n, 2.0 * n, n, 100.0 * n);
        tables.add(CategoryGroup::Years2002To2009, u"Т"_s, kYear, rates);
        tables.add(CategoryGroup::Year2001, u"Т"_s, 2001, rates);
        tables.add(CategoryGroup::Years1996To2000, u"Т"_s, 1999, rates);
        CategoryRates additional;
        additional.groups[0] = rateGroup(3, 99, 50, 50);
        tables.add(CategoryGroup::Years2002To2009, u"Д"_s, kYear, additional);
        tables.add(CategoryGroup::Year2001, u"Д"_s, 2001, additional);
        ScaleBand low;
        low.n_gr = 0;
        low.v_gr = 1000;
        ScaleBand high;
        high.n_gr = 1000;
        for (int n = 1; n <= 3; ++n) {
            low.groups[std::size_t(n - 1)] = {0, 1.0 * n, 0, 0.5 * n};
            high.groups[std::size_t(n - 1)] = {10.0 * n, 2.0 * n, 5.0 * n, 1.0 * n};
        }
        tables.addBand(7, low);
        tables.addBand(7, high);
    }

    Szv4Form form(qint64 person, double dohod) const
    {
        Szv4Form f;
        f.num = person;
        f.kateg = u"Т"_s;
        f.year = kYear;
        f.dohod = dohod;
        return f;
    }

    MemRateTables tables;
    MemQuestionnaires persons;
};

TEST_F(MassContributionsTest, Szv4TakesTheBirthGroupsRatesAndFixedAdditionsLessTheSubdivision)
{
    struct Case { const char* pol; int born; double strah, nakop; };
    // base 2000 (1500 income + 500 subdivision), subdivision paid 7 and 3
    const Case cases[] = {
        {"МУЖСКОЙ", 1952, 200 + 1 - 7, 40 + 100 - 3},
        {"МУЖСКОЙ", 1953, 400 + 2 - 7, 80 + 200 - 3},
        {"ЖЕНСКИЙ", 1956, 200 + 1 - 7, 40 + 100 - 3},
        {"ЖЕНСКИЙ", 1957, 400 + 2 - 7, 80 + 200 - 3},
        {"", 1967, 600 + 3 - 7, 120 + 300 - 3},
        {"", 1960, -7, -3}, // no group: only the subdivision's parts, negated
    };
    qint64 person = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pol) + " " + std::to_string(c.born));
        persons.add(++person, QString::fromUtf8(c.pol), QDate(c.born, 6, 1));
        Szv4Form f = form(person, 1500);
        f.sum_podr = 500;
        f.podr_str = 7;
        f.podr_nak = 3;
        const auto sums = massSzv4Contributions(tables, persons, false, f, 0);
        ASSERT_TRUE(sums.has_value());
        EXPECT_DOUBLE_EQ(sums->strah, c.strah);
        EXPECT_DOUBLE_EQ(sums->nakop, c.nakop);
        EXPECT_DOUBLE_EQ(sums->dop, 0);
    }
}

TEST_F(MassContributionsTest, TheScaleTakesTheLastBandHoldingTheBaseOnlyWhenOn)
{
    persons.add(1, u"МУЖСКОЙ"_s, QDate(1970, 1, 1)); // group 3
    struct Case { double base; bool withScale; double strah, nakop; };
    const Case cases[] = {
        {1000, true, 1000 * 3.0 / 100, 1000 * 1.5 / 100},              // v_gr is inside the first band
        {1000.5, true, 30 + 0.5 * 6 / 100, 15 + 0.5 * 3 / 100},        // n_gr is outside the second
        {5000, true, 30 + 4000 * 6.0 / 100, 15 + 4000 * 3.0 / 100},    // the open band
        {0, true, 3, 300},                                             // no band: the rates stay
        {5000, false, 30 * 50 + 3, 6 * 50 + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + (c.withScale ? " scale" : " rates"));
        const auto sums = massSzv4Contributions(tables, persons, c.withScale, form(1, c.base), 0);
        ASSERT_TRUE(sums.has_value());
        EXPECT_DOUBLE_EQ(sums->strah, c.strah);
        EXPECT_DOUBLE_EQ(sums->nakop, c.nakop);
    }
}

TEST_F(MassContributionsTest, NothingIsComputedWithoutCategoryRatesOrQuestionnaire)
{
    persons.add(1, u"МУЖСКОЙ"_s, QDate(1970, 1, 1));
    Szv4Form unknownCategory = form(1, 1000);
    unknownCategory.kateg = u"НЕТ"_s;
    unknownCategory.doptarif = u"Д"_s;
    Szv4Form otherYear = form(1, 1000);
    otherYear.year = 2006;
    const Szv4Form noQuestionnaire = form(2, 1000);
    for (const Szv4Form& f : {unknownCategory, otherYear, noQuestionnaire})
        EXPECT_FALSE(massSzv4Contributions(tables, persons, false, f, 0).has_value());
    EXPECT_FALSE(massSzv3Contribution(tables, persons, false, noQuestionnaire, std::nullopt).has_value());
    EXPECT_FALSE(massSzv1Contributions(tables, persons, u"Т"_s, 1999, 1000, 2).has_value());
    EXPECT_FALSE(massSzv1Contributions(tables, persons, u"Т"_s, 2000, 1000, 1).has_value());
}

// A tariff without its rate of the year is never taken as 0: SZV-4 keeps the stored part of
// the tariff, and SZV-3, whose one contribution holds it, is not recomputed.
TEST_F(MassContributionsTest, TheAdditionalTariffIsItsFirstRateOfTheWholeBaseAndOneWithoutARateKeepsItsPart)
{
    persons.add(1, u"ЖЕНСКИЙ"_s, QDate(1950, 1, 1));
    Szv4Form f = form(1, 1500);
    f.sum_podr = 500;
    f.doptarif = u"Д"_s;
    EXPECT_DOUBLE_EQ(massSzv4Contributions(tables, persons, false, f, 12.5)->dop, 60);
    f.doptarif = u"НЕТ"_s;
    const auto withoutRate = massSzv4Contributions(tables, persons, false, f, 12.5);
    ASSERT_TRUE(withoutRate.has_value());
    EXPECT_DOUBLE_EQ(withoutRate->dop, 12.5);
    EXPECT_DOUBLE_EQ(withoutRate->strah, 200 + 1);
    f.doptarif.clear();
    EXPECT_DOUBLE_EQ(massSzv4Contributions(tables, persons, false, f, 12.5)->dop, 0);

    Szv4Form szv3 = form(1, 2000);
    szv3.year = 2001;
    szv3.doptarif = u"Д"_s;
    // group 1 rate and fixed addition, no yearly benefit, then the additional part
    EXPECT_DOUBLE_EQ(*massSzv3Contribution(tables, persons, false, szv3, std::nullopt), 200 + 1 + 60);
    EXPECT_DOUBLE_EQ(*massSzv3Contribution(tables, persons, true, szv3, std::nullopt), 10 + 1000 * 2.0 / 100 + 60);
    szv3.doptarif = u"НЕТ"_s;
    EXPECT_FALSE(massSzv3Contribution(tables, persons, false, szv3, std::nullopt).has_value());
    EXPECT_EQ(missingAdditionalRate(tables, CategoryGroup::Year2001, u"НЕТ"_s, 2001), u"Не задан тариф НЕТ за 2001 год"_s);
    EXPECT_EQ(missingAdditionalRate(tables, CategoryGroup::Year2001, u"Д"_s, 2001), std::nullopt);
    EXPECT_EQ(missingAdditionalRate(tables, CategoryGroup::Year2001, QString(), 2001), std::nullopt);
}

// A quarter's SZV-3 form pays what the person's income of the year so far pays beyond the
// income of the earlier quarters: the fixed addition once a year, in the first quarter that
// stands, the scale over the year, the additional tariff (3 %) of the quarter's income.
TEST_F(MassContributionsTest, Szv3QuarterPaysBeyondTheEarlierQuarters)
{
    persons.add(1, u"МУЖСКОЙ"_s, QDate(1950, 1, 1));
    Szv4Form szv3 = form(1, 600);
    szv3.year = 2001;
    szv3.doptarif = u"Д"_s;
    struct Case { const char* what; bool withScale; std::optional<double> earlier; double strah; };
    const Case cases[] = {
        {"no earlier quarter", false, {}, 60 + 1 + 18},
        {"after 400: 101 less 41", false, 400, 60 + 18},
        {"the scale's first band", true, {}, 6 + 18},
        {"past the first band after 600: 14 less 6", true, 600, 8 + 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto earlier = c.earlier ? std::optional(Decimal::of(*c.earlier)) : std::nullopt;
        const auto strah = massSzv3Contribution(tables, persons, c.withScale, szv3, earlier);
        ASSERT_TRUE(strah.has_value());
        EXPECT_DOUBLE_EQ(*strah, c.strah);
    }
}

TEST_F(MassContributionsTest, Szv1AddsBothFixedSums)
{
    persons.add(1, QString(), QDate());
    const auto sums = massSzv1Contributions(tables, persons, u"Т"_s, 1999, 2000, 1);
    ASSERT_TRUE(sums.has_value());
    EXPECT_DOUBLE_EQ(sums->strah, 200 + 1);
    EXPECT_DOUBLE_EQ(sums->strah2, 40 + 100);
}

} // namespace
} // namespace vorn::test::mass_contributions_test

#include "tests/support/tables/TemplateBaseFixture.h"

#include "forms2010/Contributions2010.h"
#include "persons/DbfQuestionnaires.h"
#include "refbooks/DbfRateTables.h"

using namespace Qt::StringLiterals;

namespace vorn::test::shipped_rates2010_test {
namespace {

// The contributions the rules compute from the rates the program ships, as the law of
// each year gives them, with the tables of a base.
class ShippedRates2010Test : public TemplateBaseFixture
{
protected:
    static constexpr qint64 kOlder = 1;
    static constexpr qint64 kYounger = 2;

    void SetUp() override
    {
        TemplateBaseFixture::SetUp();
        fill(u"anket.dbf"_s, {{{u"num"_s, kOlder}, {u"d_birth"_s, QDate(1960, 5, 5)}},
                              {{u"num"_s, kYounger}, {u"d_birth"_s, QDate(1980, 5, 5)}}});
    }
};

TEST_F(ShippedRates2010Test, ContributionsOfTheIncomeUpToTheYearsCap)
{
    const DbfRateTables tables(basePath());
    const DbfQuestionnaires persons(basePath());
    struct Case { QString category; int year; double income; qint64 person; double strah, nakop; };
    const Case cases[] = {
        // 2010: 20 % up to 1966, 14 % + 6 % from 1967, of at most 415 000
        {u"НР"_s, 2010, 500000, kOlder, 83000, 0},
        {u"НР"_s, 2010, 500000, kYounger, 58100, 24900},
        {u"НР"_s, 2010, 10000, kYounger, 1400, 600},
        // 2011: 26 %, 20 % + 6 %, of at most 463 000
        {u"НР"_s, 2011, 500000, kOlder, 120380, 0},
        {u"НР"_s, 2011, 500000, kYounger, 92600, 27780},
        // the reduced tariffs of 2010
        {u"СХ"_s, 2010, 10000, kOlder, 1580, 0},
        {u"СХ"_s, 2010, 10000, kYounger, 980, 600},
        {u"ОЗОИ"_s, 2010, 10000, kYounger, 800, 600},
        {u"ЕСХН"_s, 2010, 10000, kOlder, 1030, 0},
        {u"ЕСХН"_s, 2010, 10000, kYounger, 430, 600},
        {u"УСЕН"_s, 2010, 10000, kOlder, 1400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString() + " " + std::to_string(c.year));
        const auto accrued = Rasch_vznos_2010(tables, persons, c.category, c.year, {c.income, {}}, c.person, {});
        ASSERT_TRUE(accrued.has_value());
        EXPECT_DOUBLE_EQ(accrued->strah, c.strah);
        EXPECT_DOUBLE_EQ(accrued->nakop, c.nakop);
    }
}

// The cost of an insurance year: the minimum wage at the start of the year × 12 × the rate.
TEST_F(ShippedRates2010Test, AWholeYearOfTheCategoryFLIsTheCostOfAnInsuranceYear)
{
    const DbfRateTables tables(basePath());
    const DbfQuestionnaires persons(basePath());
    struct Case { int year; qint64 person; double strah, nakop; };
    const Case cases[] = {
        {2010, kOlder, 10392, 0},
        {2010, kYounger, 7274.40, 3117.60},
        {2011, kOlder, 13509.60, 0},
        {2011, kYounger, 10392, 3117.60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const QList<ServicePeriod> year{{QDate(c.year, 1, 1), QDate(c.year, 12, 31)}};
        const auto accrued = Rasch_vznos_2010(tables, persons, u"ФЛ"_s, c.year, {}, c.person, {year, {}});
        ASSERT_TRUE(accrued.has_value());
        EXPECT_DOUBLE_EQ(accrued->strah, c.strah);
        EXPECT_DOUBLE_EQ(accrued->nakop, c.nakop);
    }
}

} // namespace
} // namespace vorn::test::shipped_rates2010_test

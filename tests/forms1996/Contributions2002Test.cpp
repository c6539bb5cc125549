#include "forms1996/AmountBox.h"
#include "forms1996/Contributions2002.h"

#include "platform/ini/IniFile.h"
#include "tests/persons/MemQuestionnaires.h"
#include "tests/refbooks/MemRateTables.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::contributions2002_test {
namespace {

ScaleBand band(double n_gr, double v_gr, double percent, double amount)
{
    ScaleBand b;
    b.n_gr = n_gr;
    b.v_gr = v_gr;
    // group N takes N times the percentage for the insurance part, twice as much for the other
    for (int n = 1; n <= 3; ++n)
        b.groups[std::size_t(n - 1)] = {amount * n, percent * n, 2 * amount * n, 2 * percent * n};
    return b;
}

TEST(Contributions2002, BirthGroupsBySexAndBirthYear)
{
    struct Case { const char* pol; QDate birth; std::optional<int> group; };
    const Case cases[] = {
        {"МУЖСКОЙ", {1952, 12, 31}, 1},
        {"МУЖСКОЙ", {1953, 1, 1}, 2},
        {"ЖЕНСКИЙ", {1956, 12, 31}, 1},
        {"ЖЕНСКИЙ", {1957, 1, 1}, 2},
        {"МУЖСКОЙ", {1966, 12, 31}, 2},
        {"ЖЕНСКИЙ", {1966, 12, 31}, 2},
        {"МУЖСКОЙ", {1967, 1, 1}, 3},
        {"", {1967, 1, 1}, 3},
        {"", {1966, 12, 31}, {}},
        {"мужской", {1960, 1, 1}, {}}, // the text is compared exactly
        {"МУЖСКОЙ", {}, 1},             // no birth date: born 1899
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pol) + " " + c.birth.toString(u"dd.MM.yyyy").toStdString());
        EXPECT_EQ(Gruppa_vozr({QString::fromUtf8(c.pol), c.birth}), c.group);
    }
}

TEST(Contributions2002, TheLastBandThatHoldsTheBaseDecides)
{
    const QList<ScaleBand> bands{band(0, 100000, 10, 0), band(100000, 300000, 5, 10000), band(300000, 0, 2, 20000)};
    struct Case { const char* what; double bracket, formula; int group; std::optional<PensionParts> parts; };
    const Case cases[] = {
        {"inside the first band", 50000, 50000, 1, PensionParts{5000, 10000}},
        {"an upper bound is inside", 100000, 100000, 1, PensionParts{10000, 20000}},
        {"a lower bound is outside", 100000.01, 100000.01, 1, PensionParts{10000.0005, 20000.001}},
        {"the open band", 1000000, 1000000, 2, PensionParts{40000 + 700000 * 4 / 100.0, 80000 + 700000 * 8 / 100.0}},
        {"the group's fields", 200000, 200000, 3, PensionParts{30000 + 100000 * 15 / 100.0, 60000 + 100000 * 30 / 100.0}},
        {"the bracket and the formula bases differ", 150000, 90000, 1, PensionParts{10000 - 500, 20000 - 1000}},
        {"no band holds 0", 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parts = Regress_vznos(bands, c.bracket, c.formula, c.group);
        ASSERT_EQ(parts.has_value(), c.parts.has_value());
        if (parts) {
            EXPECT_DOUBLE_EQ(parts->strah, c.parts->strah);
            EXPECT_DOUBLE_EQ(parts->nakop, c.parts->nakop);
        }
    }

    // An open band before a bounded one that also holds the base: the later one counts.
    const auto later = Regress_vznos({band(0, 0, 1, 0), band(50000, 200000, 2, 500)}, 100000, 100000, 1);
    ASSERT_TRUE(later.has_value());
    EXPECT_DOUBLE_EQ(later->strah, 1500);
}

TEST(Contributions2002, TheScaleIsOnOnlyForTheCyrillicEr)
{
    QTemporaryDir dir;
    IniFile ini(QDir(dir.path()).filePath(u"Vorn.ini"_s));
    EXPECT_FALSE(regressiveScale(ini)) << "no key";
    for (const auto& [value, on] : {std::pair{u"Р"_s, true}, std::pair{u"М"_s, false}, std::pair{u"P"_s, false},
                                    std::pair{u"р"_s, false}, std::pair{QString(), false}}) {
        ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Regress"_s, value));
        EXPECT_EQ(regressiveScale(ini), on) << value.toStdString();
    }
}

// Rates of 2005 for the groups 1 to 3, with fixed amounts, a scale, and an additional tariff.
class Szv4RuleTest : public ::testing::Test
{
protected:
    static constexpr qint64 kMan1960 = 1, kUnknownSex = 2, kWoman1980 = 3, kNobody = 9;

    void SetUp() override
    {
        CategoryRates r;
        r.kod_regr = 7;
        r.groups = {rateGroup(14, 0, 1, 0), rateGroup(12, 2, 3, 4), rateGroup(10, 4, 5, 6)};
        tables.add(CategoryGroup::Years2002To2009, u"НР"_s, 2005, r);
        tables.addBand(7, band(0, 0, 1, 100));
        CategoryRates additional;
        additional.groups[0] = rateGroup(14, 0);
        tables.add(CategoryGroup::Years2002To2009, u"АВИА"_s, 2005, additional);
        tables.add(CategoryGroup::Year2001, u"СХ"_s, 2005, r); // a group other than 3
        persons.add(kMan1960, u"МУЖСКОЙ"_s, QDate(1960, 1, 1));
        persons.add(kUnknownSex, QString(), QDate(1960, 1, 1));
        persons.add(kWoman1980, u"ЖЕНСКИЙ"_s, QDate(1980, 1, 1));
    }

    MemRateTables tables;
    MemQuestionnaires persons;
};

TEST_F(Szv4RuleTest, WhatTheBoxesHoldAfterTheCalculation)
{
    const Szv4Contributions shown{500, 300, 9};
    struct Case {
        const char* what;
        Szv4Form form;
        bool scale;
        Szv4Contributions result;
    };
    const Case cases[] = {
        {"group 2", {u"НР"_s, {}, 2005, 10000, 0, 0, 0, kMan1960}, false, {1203, 204, 9}},
        {"group 3", {u"НР"_s, {}, 2005, 10000, 0, 0, 0, kWoman1980}, false, {1005, 406, 9}},
        {"the subdivision's income adds to the base", {u"НР"_s, {}, 2005, 10000, 5000, 0, 0, kMan1960}, false,
         {1803, 304, 9}},
        {"the subdivision's contributions are taken off", {u"НР"_s, {}, 2005, 10000, 0, 3, 4, kMan1960}, false,
         {1200, 200, 9}},
        {"never below 0", {u"НР"_s, {}, 2005, 10000, 0, 5000, 205, kMan1960}, false, {0, 0, 9}},
        {"no group: the shown parts stay whole", {u"НР"_s, {}, 2005, 10000, 0, 100, 50, kUnknownSex}, false,
         {500, 300, 9}},
        {"no group: the additional tariff is still taken", {u"НР"_s, u"АВИА"_s, 2005, 10000, 0, 100, 50, kUnknownSex},
         false, {500, 300, 1400}},
        {"the subdivision's insurance part above the computed one", {u"НР"_s, {}, 2005, 10000, 0, 1203.01, 0, kMan1960},
         false, {0, 204, 9}},
        {"the scale replaces the rates", {u"НР"_s, {}, 2005, 10000, 0, 0, 0, kMan1960}, true, {400, 800, 9}},
        {"the scale, then the subdivision", {u"НР"_s, {}, 2005, 10000, 0, 1, 2, kMan1960}, true, {399, 798, 9}},
        {"the additional tariff of the whole base", {u"НР"_s, u"АВИА"_s, 2005, 10000, 5000, 0, 0, kMan1960}, false,
         {1803, 304, 2100}},
        {"no category: the parts stay, the tariff of a base 0", {u"СХ"_s, u"АВИА"_s, 2005, 10000, 0, 1, 1, kMan1960},
         false, {500, 300, 0}},
        {"no rates of the year", {u"НР"_s, u"АВИА"_s, 2004, 10000, 0, 0, 0, kMan1960}, false, {500, 300, 9}},
        {"no questionnaire", {u"НР"_s, u"АВИА"_s, 2005, 10000, 0, 0, 0, kNobody}, false, {500, 300, 0}},
        {"an additional tariff without rates leaves the sum", {u"НР"_s, u"СХ"_s, 2005, 10000, 0, 0, 0, kMan1960},
         false, {1203, 204, 9}},
        {"values are rounded as the boxes hold them", {u"НР"_s, u"АВИА"_s, 2005, 1.23, 0, 0, 0, kWoman1980}, false,
         {5.12, 6.05, 0.17}}, // 0.123 + 5, 0.0492 + 6, 0.1722
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Szv4Contributions boxes = Rasch_vznos_2002(tables, persons, c.scale, c.form, shown);
        EXPECT_DOUBLE_EQ(boxes.strah, c.result.strah);
        EXPECT_DOUBLE_EQ(boxes.nakop, c.result.nakop);
        EXPECT_DOUBLE_EQ(boxes.dop, c.result.dop);
    }
}

TEST_F(Szv4RuleTest, CalculatingAgainGivesTheSameValuesWithOrWithoutAGroup)
{
    for (const qint64 person : {kMan1960, kUnknownSex}) {
        SCOPED_TRACE(person);
        const Szv4Form form{u"НР"_s, u"АВИА"_s, 2005, 10000, 500, 100, 50, person};
        const Szv4Contributions once = Rasch_vznos_2002(tables, persons, true, form, {500, 300, 0});
        const Szv4Contributions twice = Rasch_vznos_2002(tables, persons, true, form, once);
        EXPECT_EQ(twice.strah, once.strah);
        EXPECT_EQ(twice.nakop, once.nakop);
        EXPECT_EQ(twice.dop, once.dop);
    }
}

TEST(AmountBox, HoldsKopecksRoundedHalfAwayFromZeroWithinItsRange)
{
    const std::pair<double, double> cases[] = {
        {0.005, 0.01}, {0.0049, 0}, {0.125, 0.13}, {1234.375, 1234.38}, {-0.004, 0}, {-12.5, 0},
        {99'999'999'999.0, 99'999'999'999.0}, {99'999'999'999.004, 99'999'999'999.0}, {1e12, 99'999'999'999.0},
    };
    for (const auto& [value, held] : cases)
        EXPECT_DOUBLE_EQ(amountBox(value), held) << value;
}

// The 2001 category with a 28 % rate and a scale, an additional tariff of 14 %.
void add2001Rates(MemRateTables& tables)
{
    CategoryRates r;
    r.kod_regr = 12;
    r.groups[0] = rateGroup(28, 0, 999, 999); // fixed amounts play no part in 2001
    tables.add(CategoryGroup::Year2001, u"НР"_s, 2001, r);
    tables.addBand(12, band(0, 100000, 28, 0));
    tables.addBand(12, band(100000, 300000, 15.8, 28000));
    tables.addBand(12, band(300000, 0, 7.9, 59600));
    CategoryRates additional;
    additional.groups[0] = rateGroup(14, 0);
    tables.add(CategoryGroup::Year2001, u"АВИА"_s, 2001, additional);
    tables.add(CategoryGroup::Years2002To2009, u"СХ"_s, 2001, r);
}

TEST(Rule2001, TheContributionOfABaseWithBenefitScaleAndAdditionalTariff)
{
    struct Case { const char* what; QString category, dopTarif; std::optional<double> benefit; bool scale;
                  double base, contribution; };
    const Case cases[] = {
        {"the single rate", u"НР"_s, {}, {}, false, 150000, 42000},
        {"the scale", u"НР"_s, {}, {}, true, 150000, 28000 + 50000 * 0.158},
        {"the benefit is taken off", u"НР"_s, {}, 60000, false, 150000, 25200},
        {"with the scale the band is that of the whole base", u"НР"_s, {}, 60000, true, 150000,
         28000 - 10000 * 0.158},
        {"a benefit above the base leaves 0", u"НР"_s, {}, 200000, false, 150000, 0},
        {"the additional tariff of the whole base", u"НР"_s, u"АВИА"_s, 200000, false, 150000, 21000},
        {"a category without rates: only the additional tariff", u"СХ"_s, u"АВИА"_s, {}, true, 150000, 21000},
        // 28 % of 0.0625 is 0.0175: the one rounding of money, halves away from zero
        {"rounded to kopecks", u"НР"_s, {}, {}, false, 0.0625, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemRateTables tables;
        add2001Rates(tables);
        if (c.benefit)
            tables.setBenefit(2001, *c.benefit);
        EXPECT_EQ(Contribution2001(tables, c.scale, c.category, c.dopTarif, 2001)
                      .inBox(Decimal::of(c.base), Decimal(), std::nullopt)
                      .toFixed(2),
                  Decimal::of(c.contribution).rounded(2).toFixed(2));
    }
}

// The batch recount's inputs: the rate's fixed amount added, no benefit taken off; the rest of
// the rule, the quarters and the rounding are the editor's.
TEST(Rule2001, TheBatchsInputsAddTheFixedAmountAndTakeNoBenefit)
{
    MemRateTables tables;
    CategoryRates r;
    r.groups[0] = rateGroup(28, 0, 10, 0);
    tables.add(CategoryGroup::Year2001, u"НР"_s, 2001, r);
    tables.setBenefit(2001, 1000);
    const auto box = [&tables](Inputs2001 inputs, double income, std::optional<double> earlier) {
        const auto before = earlier ? std::optional(Decimal::of(*earlier)) : std::nullopt;
        return Contribution2001(tables, false, u"НР"_s, {}, 2001, inputs)
            .inBox(Decimal::of(income), Decimal(), before)
            .toFixed(2);
    };
    EXPECT_EQ(box(Inputs2001::Batch, 1.23, {}), u"10.34"_s) << "0.3444 and 10";
    EXPECT_EQ(box(Inputs2001::Batch, 1.23, 1.23), u"0.35"_s) << "10.69 less 10.34: the addition once a year";
    EXPECT_EQ(box(Inputs2001::Editor, 1001.23, {}), u"0.34"_s) << "28 % of the 1.23 above the benefit";
    EXPECT_EQ(box(Inputs2001::Editor, 1.23, 1001.23), u"0.35"_s);
}

TEST(Rule2001, TheSzv3BoxTakesEachValueRounded)
{
    MemRateTables tables;
    add2001Rates(tables);
    struct Case { const char* what; QString category, dopTarif; bool scale; double income, shown, box; };
    const Case cases[] = {
        {"the single rate", u"НР"_s, {}, false, 150000, 5, 42000},
        {"the scale", u"НР"_s, {}, true, 150000, 5, 35900},
        {"rounded to the kopeck", u"НР"_s, {}, false, 1.23, 5, 0.34}, // 0.3444
        // 0.34 + 0.1722, where the unrounded sum 0.5166 would give 0.52
        {"the additional tariff is added to the rounded value", u"НР"_s, u"АВИА"_s, false, 1.23, 5, 0.51},
        {"a category without rates keeps the box", u"СХ"_s, {}, false, 150000, 5, 5},
        {"and the additional tariff is added to it", u"СХ"_s, u"АВИА"_s, false, 150000, 5, 21005},
        {"a tariff without its rate of the year keeps the box", u"НР"_s, u"ДОП"_s, false, 150000, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(
            szv3Contribution(tables, c.scale, c.category, c.dopTarif, 2001, c.income, c.shown, std::nullopt), c.box);
    }
    tables.setBenefit(2001, 200000);
    EXPECT_DOUBLE_EQ(szv3Contribution(tables, false, u"НР"_s, u"АВИА"_s, 2001, 150000, 5, std::nullopt), 21000)
        << "a benefit above the income leaves 0, the additional tariff is of the whole income";
}

// A quarter's form accrues on the income of the year so far beyond what the income of the
// earlier quarters accrued: the scale and the benefit run over the year, and the additional
// tariff is of the quarter's income. 120000.00 pays 31160.00 on the scale, 240000.00 50120.00.
TEST(Rule2001, AQuarterAccruesBeyondTheIncomeOfTheEarlierQuarters)
{
    struct Case { const char* what; QString dopTarif; std::optional<double> benefit; bool scale; double income;
                  std::optional<double> earlier; double contribution; };
    const Case cases[] = {
        {"the half-year on the scale less the first quarter", {}, {}, true, 120000, 120000, 50120 - 31160},
        {"without earlier quarters the quarter's income alone", {}, {}, true, 120000, {}, 31160},
        {"after a quarter of no income", {}, {}, true, 120000, 0, 31160},
        // 28 % of 170000 less the benefit, the first quarter's 50000 having paid nothing
        {"the benefit is taken off the year once", {}, 60000, false, 120000, 50000, 30800},
        {"the additional tariff of the quarter's income", u"АВИА"_s, {}, true, 120000, 120000, 18960 + 16800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemRateTables tables;
        add2001Rates(tables);
        if (c.benefit)
            tables.setBenefit(2001, *c.benefit);
        const Contribution2001 rule(tables, c.scale, u"НР"_s, c.dopTarif, 2001);
        const auto earlier = c.earlier ? std::optional(Decimal::of(*c.earlier)) : std::nullopt;
        EXPECT_EQ(rule.inBox(Decimal::of(c.income), Decimal(), earlier).toFixed(2),
                  Decimal::of(c.contribution).toFixed(2));
    }
}

// The year's values are taken as the box holds them, so that the quarters' boxes add up to the
// year's: 28 % of 1.23 is 0.34 in the box and of 2.46 0.69, which leaves 0.35 to the second
// quarter where its own 0.3444 would give 0.34.
TEST(Rule2001, AQuartersBoxIsTheYearsBoxLessTheEarlierQuarters)
{
    MemRateTables tables;
    add2001Rates(tables);
    struct Case { const char* what; QString category, dopTarif; bool scale; double income, earlier, box; };
    const Case cases[] = {
        {"the year's boxes less the first quarter's", u"НР"_s, {}, false, 1.23, 1.23, 0.35},
        {"the additional tariff added to that", u"НР"_s, u"АВИА"_s, false, 1.23, 1.23, 0.52}, // 0.35 + 0.1722
        {"on the scale", u"НР"_s, {}, true, 120000, 120000, 18960},
        {"a category without rates keeps the box and adds the tariff", u"СХ"_s, u"АВИА"_s, false, 1.23, 1.23, 5.17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(szv3Contribution(tables, c.scale, c.category, c.dopTarif, 2001, c.income, 5,
                                          Decimal::of(c.earlier)),
                         c.box);
    }
}

} // namespace
} // namespace vorn::test::contributions2002_test

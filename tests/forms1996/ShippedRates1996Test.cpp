/*
 * Runs the contribution rules against the rate tables of the template base, read through
 * DbfRateTables, so that a change in either the rules or the shipped figures shows up. Three tests
 * compare amounts worked out by hand for 1996–2000, 2001 and 2002–2009; the last of these periods
 * also needs the persons set up in memory. The final test computes no form: it walks maximum.dbf
 * and checks that every scale found there is consistent with the flat rates and within itself.
 */
#include "tests/persons/MemQuestionnaires.h"
#include "tests/refbooks/MemRateTables.h"
#include "tests/support/tables/TemplateBaseFixture.h"

#include "forms1996/Contributions1996.h"
#include "forms1996/Contributions2002.h"
#include "refbooks/DbfRateTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::shipped_rates1996_test {
namespace {

// The contributions the rules compute from the rates the program ships.
class ShippedRates1996Test : public TemplateBaseFixture
{
protected:
    static constexpr qint64 kMan1950 = 1, kMan1960 = 2, kWoman1970 = 3;

    void SetUp() override
    {
        // The override replaces the base class's set-up, so that has to be called explicitly.
        TemplateBaseFixture::SetUp();
        persons.add(kMan1950, u"МУЖСКОЙ"_s, QDate(1950, 5, 5));
        persons.add(kMan1960, u"МУЖСКОЙ"_s, QDate(1960, 5, 5));
        persons.add(kWoman1970, u"ЖЕНСКИЙ"_s, QDate(1970, 5, 5));
    }

    // A form of 2002–2009 carries just the person's number; sex and birth date, which decide the
    // birth group, are looked up here.
    MemQuestionnaires persons;
};

TEST_F(ShippedRates1996Test, TheEmployerPays28AndThePerson1PerCentIn1996To2000)
{
    const DbfRateTables tables(basePath());
    for (int year = 1996; year <= 2000; ++year) {
        SCOPED_TRACE(year);
        // On 11800 the 28 % give 3304 in strah and the 1 % gives 118 in strah2.
        const auto boxes = Rasch_vznos_1996(tables, u"НР"_s, year, 11800);
        ASSERT_TRUE(boxes.has_value());
        EXPECT_DOUBLE_EQ(boxes->strah, 3304);
        EXPECT_DOUBLE_EQ(boxes->strah2, 118);
    }
}

TEST_F(ShippedRates1996Test, TheContributionOf2001WithAndWithoutTheScale)
{
    const DbfRateTables tables(basePath());
    struct Case { QString category; bool scale; double base, contribution; };
    // Without the scale the rate is flat: 28 % of 150000 is 42000 for НР, 20.6 % is 30900 for СХ.
    // With it, 100000 pays the flat rate and the next 50000 pays 15.8 %, so НР gives 28000 + 7900
    // = 35900 and СХ 20600 + 7900 = 28500.
    const Case cases[] = {
        {u"НР"_s, false, 150000, 42000},
        {u"НР"_s, true, 50000, 14000},
        {u"НР"_s, true, 150000, 35900},
        {u"НР"_s, true, 400000, 67500},
        {u"СХ"_s, false, 150000, 30900},
        {u"СХ"_s, true, 150000, 28500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString() + (c.scale ? " with the scale " : " ") + std::to_string(c.base));
        EXPECT_DOUBLE_EQ(szv3Contribution(tables, c.scale, c.category, {}, 2001, c.base, 0, std::nullopt),
                         c.contribution);
    }
}

TEST_F(ShippedRates1996Test, TheContributionsOf2002To2009ByBirthGroup)
{
    const DbfRateTables tables(basePath());
    struct Case { QString category; int year; qint64 person; bool scale; double base, strah, nakop; };
    // For the same category, base and use of the scale, the birth group moves the split and not
    // the sum: 150000 on the scale in 2002 pays 17950, as 17950 + 0, 15400 + 2550 or 14100 + 3850.
    const Case cases[] = {
        {u"НР"_s, 2002, kMan1950, false, 150000, 21000, 0},
        {u"НР"_s, 2002, kMan1950, true, 150000, 17950, 0},
        {u"НР"_s, 2002, kMan1960, false, 150000, 18000, 3000},
        {u"НР"_s, 2002, kMan1960, true, 150000, 15400, 2550},
        {u"НР"_s, 2002, kWoman1970, true, 150000, 14100, 3850},
        {u"НР"_s, 2004, kWoman1970, false, 150000, 15000, 6000},
        {u"НР"_s, 2008, kMan1960, true, 400000, 45800, 0},
        {u"НР"_s, 2008, kWoman1970, true, 400000, 26120, 19680},
        {u"НР"_s, 2008, kWoman1970, true, 700000, 32320, 24480},
        {u"СХ"_s, 2005, kMan1960, true, 100000, 10300, 0},
        {u"СХ"_s, 2009, kWoman1970, false, 100000, 4300, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString() + " " + std::to_string(c.year) + " person " + std::to_string(c.person)
                     + (c.scale ? " with the scale" : ""));
        const Szv4Form form{c.category, {}, c.year, c.base, 0, 0, 0, c.person};
        const Szv4Contributions boxes = Rasch_vznos_2002(tables, persons, c.scale, form, {});
        EXPECT_DOUBLE_EQ(boxes.strah, c.strah);
        EXPECT_DOUBLE_EQ(boxes.nakop, c.nakop);
    }
}

// With or without the right to the scale a base in the first band pays the same, and the
// contribution does not jump where one band ends and the next begins.
TEST_F(ShippedRates1996Test, EveryShippedScaleStartsAtTheFlatRatesAndHasNoJumps)
{
    const DbfRateTables tables(basePath());
    DbfTable maximum;
    maximum.open(basePath(), u"maximum.dbf"_s);
    // Counted because the loop would also pass if the table were empty or no row led to a scale.
    int scales = 0;
    for (; !maximum.eof(); maximum.next()) {
        const qint64 kod = maximum.value(u"kod").toLongLong();
        const int year = int(maximum.value(u"year").toLongLong());
        QList<ScaleBand> bands = tables.scale(maximum.value(u"kod_regr").toLongLong());
        // A row whose kod_regr leads to no bands has only flat rates, so there is nothing to
        // compare.
        if (bands.isEmpty())
            continue;
        ++scales;
        SCOPED_TRACE("category " + std::to_string(kod) + ", " + std::to_string(year));
        const CategoryRates rates = *tables.rates(kod, year);
        // The checks below compare neighbours, so the bands must run upwards whatever their order
        // in the table.
        std::sort(bands.begin(), bands.end(), [](const ScaleBand& a, const ScaleBand& b) { return a.n_gr < b.n_gr; });
        EXPECT_EQ(bands.first().n_gr, 0);
        EXPECT_EQ(bands.last().v_gr, 0) << "the last band is open";
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE("group " + std::to_string(n));
            const ScaleBand::Group& first = bands.first().group(n);
            // Nothing lies below the first band, so its fixed sums are zero and its percentages
            // must equal the flat rates of the same group.
            EXPECT_EQ(first.strah, 0);
            EXPECT_EQ(first.nakop, 0);
            EXPECT_DOUBLE_EQ(first.strah_p, rates.group(n).strah);
            EXPECT_DOUBLE_EQ(first.nakop_p, rates.group(n).nakop);
            // Stops before the last band, which is open and has no end to compare.
            for (qsizetype i = 0; i + 1 < bands.size(); ++i) {
                const ScaleBand& band = bands[i];
                ASSERT_EQ(band.v_gr, bands[i + 1].n_gr) << "bands meet";
                // Both neighbours touch this base, so the lower band is passed alone to make sure
                // it does the computing. Its result at its upper end must equal the fixed sum of
                // the next band: for НР in 2001, 28 % of 100000 is the 28000 from which the 15.8 %
                // band starts.
                const auto atEnd = Regress_vznos({band}, band.v_gr, band.v_gr, n);
                ASSERT_TRUE(atEnd.has_value());
                EXPECT_NEAR(atEnd->strah, bands[i + 1].group(n).strah, 0.005) << "at " << band.v_gr;
                EXPECT_NEAR(atEnd->nakop, bands[i + 1].group(n).nakop, 0.005) << "at " << band.v_gr;
            }
        }
    }
    // Two scales for 2001 and three for each of the eight years 2002–2009 make 2 + 24.
    EXPECT_EQ(scales, 26) << "2001 НР and СХ, 2002–2009 НР, СХ and СДП";
}

} // namespace
} // namespace vorn::test::shipped_rates1996_test

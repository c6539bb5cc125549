/*
 * Checks the lookups of tariff tables at two levels. DbfRateTables is asked about small tables
 * filled row by row, with near misses placed beside the right answers, so that a lookup using too
 * few keys or the wrong order is caught. RunRateTables is then put over a counter over tables in
 * memory, to show that a repeated question is answered without reaching the tables again.
 */
#include "tests/support/tables/TemplateBaseFixture.h"

#include "refbooks/DbfRateTables.h"
#include "refbooks/RunRateTables.h"
#include "tests/refbooks/MemRateTables.h"

using namespace Qt::StringLiterals;

namespace vorn::test::rate_tables_test {
namespace {

using RateTablesTest = TemplateBaseFixture;

TEST_F(RateTablesTest, FindsACategoryByItsGroupAndExactCode)
{
    // The group is stored as a number in period. The cases below pair Forms2010 with 5,
    // Years2002To2009 with 3 and Years1996To2000 with 1.
    const auto category = [](qint64 kod, const QString& code, int group) {
        return Values{{u"kod"_s, kod}, {u"kod_kat"_s, code}, {u"period"_s, group}};
    };
    // НР stands in three groups, so the code alone does not settle the category, and ФЛ stands
    // twice in group 5, under kod 23 and 50.
    fill(u"kat_pl.dbf"_s, {category(1, u"НР"_s, 1), category(7, u"НР"_s, 3), category(8, u"СХ"_s, 3),
                          category(18, u"НР"_s, 5), category(20, u"ОЗОИ"_s, 5), category(23, u"ФЛ"_s, 5),
                          category(50, u"ФЛ"_s, 5)});
    const DbfRateTables tables(basePath());

    struct Case { CategoryGroup group; QString code; std::optional<qint64> kod; };
    const Case cases[] = {
        {CategoryGroup::Forms2010, u"НР"_s, 18},
        {CategoryGroup::Years2002To2009, u"НР"_s, 7},
        {CategoryGroup::Years1996To2000, u"НР"_s, 1},
        {CategoryGroup::Year2001, u"НР"_s, {}},         // the code is only in other groups
        {CategoryGroup::Forms2010, u"СХ"_s, {}},
        {CategoryGroup::Forms2010, u"ФЛ"_s, 23},        // the first of two in code order
        {CategoryGroup::Forms2010, u"ОЗОИ"_s, 20},
        {CategoryGroup::Forms2010, u"Н"_s, {}},         // a prefix is not the code
        {CategoryGroup::Forms2010, u"ОЗОИН"_s, {}},     // nor a longer code that begins with it
        {CategoryGroup::Forms2010, u"НР "_s, 18},       // trailing blanks do not count in a stored code
        {CategoryGroup::Forms2010, u" НР"_s, {}},
        {CategoryGroup::Forms2010, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " of group " + std::to_string(int(c.group)));
        const auto found = tables.category(c.group, c.code);
        // An ASSERT, because the comparison below reads *c.kod, which must hold a value whenever
        // something was found.
        ASSERT_EQ(found.has_value(), c.kod.has_value());
        if (found) {
            EXPECT_EQ(found->kod, *c.kod);
        }
    }
}

TEST_F(RateTablesTest, ReadsTheRatesOfACategoryForAYear)
{
    Values full{{u"kod"_s, 18}, {u"kod_regr"_s, 9}, {u"year"_s, 2010}, {u"gr_vznos"_s, 415000.5}, {u"min_trud"_s, 4330.25}};
    // Gives every column a number of its own, so that two columns read in each other's place would
    // show. For n = 2 they are 20.1, 20.2, 200.3 and 200.4.
    for (int n = 1; n <= 3; ++n) {
        full.append({u"strah%1"_s.arg(n), 10.0 * n + 0.1});
        full.append({u"nakop%1"_s.arg(n), 10.0 * n + 0.2});
        full.append({u"s_strah%1"_s.arg(n), 100.0 * n + 0.3});
        full.append({u"s_nakop%1"_s.arg(n), 100.0 * n + 0.4});
    }
    // The full row lies between one of another kod for the same year and one of the same kod for
    // another year, so finding it takes both keys.
    fill(u"maximum.dbf"_s, {{{u"kod"_s, 23}, {u"year"_s, 2010}, {u"strah2"_s, 20}},
                            full,
                            {{u"kod"_s, 18}, {u"year"_s, 2011}, {u"strah2"_s, 26}}});
    const DbfRateTables tables(basePath());

    const auto rates = tables.rates(18, 2010);
    ASSERT_TRUE(rates.has_value());
    EXPECT_EQ(rates->kod_regr, 9);
    EXPECT_DOUBLE_EQ(rates->gr_vznos, 415000.5);
    EXPECT_DOUBLE_EQ(rates->min_trud, 4330.25);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Groups are numbered from 1, like the endings of the column names.
        EXPECT_DOUBLE_EQ(rates->group(n).strah, 10.0 * n + 0.1);
        EXPECT_DOUBLE_EQ(rates->group(n).nakop, 10.0 * n + 0.2);
        EXPECT_DOUBLE_EQ(rates->group(n).s_strah, 100.0 * n + 0.3);
        EXPECT_DOUBLE_EQ(rates->group(n).s_nakop, 100.0 * n + 0.4);
    }
    EXPECT_DOUBLE_EQ(tables.rates(18, 2011)->group(2).strah, 26);
    EXPECT_DOUBLE_EQ(tables.rates(23, 2010)->group(2).strah, 20);
    EXPECT_DOUBLE_EQ(tables.rates(23, 2010)->gr_vznos, 0) << "a blank number reads as 0";
    // Neither question falls back on a near row: 2012 does not take the rates of 2011, nor kod 19
    // those of 18.
    EXPECT_FALSE(tables.rates(18, 2012).has_value());
    EXPECT_FALSE(tables.rates(19, 2010).has_value());
}

TEST_F(RateTablesTest, GivesTheBandsOfAScaleInTheOrderEntered)
{
    // For amount 3000 and n = 3 this gives strah3 = 3003, strah3_p = 3, nakop3 = 3030 and nakop3_p
    // = 1.5, the values checked below.
    const auto band = [](qint64 kod_regr, double n_gr, double v_gr, double amount) {
        Values row{{u"kod_regr"_s, kod_regr}, {u"n_gr"_s, n_gr}, {u"v_gr"_s, v_gr}};
        for (int n = 1; n <= 3; ++n) {
            row.append({u"strah%1"_s.arg(n), amount + n});
            row.append({u"strah%1_p"_s.arg(n), 1.0 * n});
            row.append({u"nakop%1"_s.arg(n), amount + 10 * n});
            row.append({u"nakop%1_p"_s.arg(n), 0.5 * n});
        }
        return row;
    };
    // The bands of scale 5 are entered out of order, with the one of scale 6 among them, so that
    // sorting or a missing filter would be noticed.
    fill(u"regres.dbf"_s, {band(5, 300000, 600000, 3000), band(6, 0, 0, 9000), band(5, 0, 100000, 0),
                           band(5, 600000, 0, 6000)});
    const DbfRateTables tables(basePath());

    const QList<ScaleBand> bands = tables.scale(5);
    ASSERT_EQ(bands.size(), 3);
    // The lower bounds come as 300000, 0, 600000. A caller that needs them rising has to sort them
    // itself.
    EXPECT_EQ(bands[0].n_gr, 300000);
    EXPECT_EQ(bands[1].n_gr, 0);
    EXPECT_EQ(bands[2].n_gr, 600000);
    EXPECT_EQ(bands[0].v_gr, 600000);
    EXPECT_EQ(bands[2].v_gr, 0);
    EXPECT_DOUBLE_EQ(bands[0].group(3).strah, 3003);
    EXPECT_DOUBLE_EQ(bands[0].group(3).strah_p, 3);
    EXPECT_DOUBLE_EQ(bands[0].group(3).nakop, 3030);
    EXPECT_DOUBLE_EQ(bands[0].group(3).nakop_p, 1.5);
    EXPECT_EQ(tables.scale(6).size(), 1);
    // A scale with no bands is an empty list, not an error.
    EXPECT_TRUE(tables.scale(7).isEmpty());
}

TEST_F(RateTablesTest, TheBenefitIsTheFirstOfTheYearWhateverItsCategory)
{
    // 2001 has two rows. The one entered first wins with 100000, though the later one has the
    // lower kod and comes under the same kod as the row of 2002.
    fill(u"lgot.dbf"_s, {{{u"kod"_s, 3}, {u"year"_s, 2002}, {u"sum"_s, 7}},
                         {{u"kod"_s, 4}, {u"year"_s, 2001}, {u"sum"_s, 100000}},
                         {{u"kod"_s, 3}, {u"year"_s, 2001}, {u"sum"_s, 50000}}});
    const DbfRateTables tables(basePath());
    EXPECT_EQ(tables.benefit(2001), 100000);
    EXPECT_EQ(tables.benefit(2002), 7);
    EXPECT_FALSE(tables.benefit(2000).has_value());
}

// Counts the questions that reach the tables.
class CountedRateTables final : public RateTables
{
public:
    explicit CountedRateTables(const RateTables& tables) : m_tables(tables) {}
    // Mutable, since the questions it counts come through const methods.
    mutable int asked = 0;

    std::optional<PayerCategory> category(CategoryGroup group, const QString& code) const override
    {
        // Counted before the tables answer, so a question with no answer counts like any other.
        ++asked;
        return m_tables.category(group, code);
    }
    std::optional<CategoryRates> rates(qint64 kod, int year) const override
    {
        ++asked;
        return m_tables.rates(kod, year);
    }
    QList<ScaleBand> scale(qint64 kod_regr) const override
    {
        ++asked;
        return m_tables.scale(kod_regr);
    }
    std::optional<double> benefit(int year) const override
    {
        ++asked;
        return m_tables.benefit(year);
    }

private:
    // Held by reference, so the tables must outlive this object.
    const RateTables& m_tables;
};

TEST(RunRateTablesTest, AsksTheTablesOnceForEachAnswerFoundOrNot)
{
    MemRateTables tables;
    CategoryRates rates;
    rates.gr_vznos = 463000;
    const qint64 kod = tables.add(CategoryGroup::Forms2010, u"НР"_s, 2011, rates);
    tables.addBand(5, ScaleBand{0, 280000, {}});
    tables.setBenefit(2001, 100000);
    // Declared from the tables outwards, so that each object is destroyed before the one it puts
    // its questions to.
    const CountedRateTables counted(tables);
    const RunRateTables run(counted);

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(run.category(CategoryGroup::Forms2010, u"НР"_s)->kod, kod);
        EXPECT_FALSE(run.category(CategoryGroup::Forms2010, u"СХ"_s).has_value());
        // The code is known in Forms2010 but not in this group, so an answer remembered by code
        // alone would be wrong here.
        EXPECT_FALSE(run.category(CategoryGroup::Years2002To2009, u"НР"_s).has_value());
        EXPECT_EQ(run.rates(kod, 2011)->gr_vznos, 463000);
        EXPECT_FALSE(run.rates(kod, 2012).has_value());
        EXPECT_EQ(run.scale(5).size(), 1);
        EXPECT_TRUE(run.scale(6).isEmpty());
        EXPECT_EQ(run.benefit(2001), 100000);
        EXPECT_FALSE(run.benefit(2002).has_value());
        // Three questions about categories and two each about rates, scales and benefits make 9 in
        // the first pass. The count has to stay at 9 in the later passes, so "not found" and the
        // empty scale must be remembered too; asking those again would raise it by 5 a pass.
        EXPECT_EQ(counted.asked, 9);
    }
}

} // namespace
} // namespace vorn::test::rate_tables_test

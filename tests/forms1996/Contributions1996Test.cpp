#include "forms1996/Contributions1996.h"

#include "tests/refbooks/MemRateTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::contributions1996_test {
namespace {

TEST(Contributions1996, TheEmployersAndThePersonsRatesOfTheIncome)
{
    MemRateTables tables;
    CategoryRates r;
    r.groups[0] = rateGroup(28, 1, 500, 500); // no fixed amounts in the editor's rule
    tables.add(CategoryGroup::Years1996To2000, u"НР"_s, 1999, r);
    tables.add(CategoryGroup::Year2001, u"СХ"_s, 1999, r);

    struct Case { const char* what; QString category; int year; double income;
                  std::optional<std::pair<double, double>> boxes; };
    const Case cases[] = {
        {"twelve months of 1 000.00 less 200.00 of sick leave", u"НР"_s, 1999, 11800, std::pair{3304.0, 118.0}},
        {"no cap", u"НР"_s, 1999, 10'000'000, std::pair{2'800'000.0, 100'000.0}},
        {"rounded to the kopeck", u"НР"_s, 1999, 1.23, std::pair{0.34, 0.01}}, // 0.3444, 0.0123
        {"not below 0", u"НР"_s, 1999, -100, std::pair{0.0, 0.0}},
        {"not above the box", u"НР"_s, 1999, 1e12, std::pair{99'999'999'999.0, 1e10}},
        {"no rates of the year", u"НР"_s, 2000, 11800, {}},
        {"an empty year is 0", u"НР"_s, 0, 11800, {}},
        {"a category of another group", u"СХ"_s, 1999, 11800, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto boxes = Rasch_vznos_1996(tables, c.category, c.year, c.income);
        ASSERT_EQ(boxes.has_value(), c.boxes.has_value());
        if (boxes) {
            EXPECT_DOUBLE_EQ(boxes->strah, c.boxes->first);
            EXPECT_DOUBLE_EQ(boxes->strah2, c.boxes->second);
        }
    }
}

} // namespace
} // namespace vorn::test::contributions1996_test

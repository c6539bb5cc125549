#include "forms2010/FormUniqueness.h"
#include "tests/support/shell/TestBase.h"

using namespace Qt::StringLiterals;

namespace vorn::test::form_uniqueness_test {
namespace {

// A base that lists one person twice (rows 1 and 2, one insurance number) holds a correction of
// the first quarter of 2011 made in the second, under row 2. A second correction of that quarter
// typed under row 1 is the same person's: it is refused whichever row it is typed under.
TEST(FormUniquenessTest, AnotherCorrectionUnderAnotherRowOfThePersonConflicts)
{
    testing::UiHarness ui;
    testing::TestBase base{ui.programDir()};
    base.fill(u"szv6.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s, u"kateg"_s,
               u"tip_sved"_s},
              {{7, 2, 2011, 2, 2011, 1, u"НР"_s, u"КОРР"_s}});
    FormOfYear typed;
    typed.num_doc = 8;
    typed.kind = u"КОРР"_s;
    typed.category = u"НР"_s;
    typed.made = {2011, 2};
    typed.corrected = {2011, 1};

    EXPECT_FALSE(conflictingForm(base.databasePath(), typed, {1}).has_value()) << "row 1 alone holds none";
    const std::optional<FormOfYear> found = conflictingForm(base.databasePath(), typed, {1, 2});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->num_doc, 7);
}

} // namespace
} // namespace vorn::test::form_uniqueness_test

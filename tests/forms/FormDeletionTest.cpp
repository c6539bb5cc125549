#include "forms/FormDeletion.h"

#include "tests/support/shell/TestBase.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn::test::form_deletion_test {
namespace {

// Forms 1 and 3 of the year 2011, each with two main periods and their preferential rows, and
// form 2 of 2010, which stays; a main period of form 1 shares the range of form 3's.
TEST(FormDeletionTest, AStopAtAnyWriteLeavesEachFormWholeOrOutOfReach)
{
    QTemporaryDir program;
    const testing::TestBase base(program.path());
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s},
              {{1, 1, 2011}, {2, 1, 2010}, {3, 2, 2011}});
    base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
              {{1, 10, 1}, {1, 11, 2}, {2, 20, 1}, {3, 30, 1}, {3, 31, 2}});
    base.fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
              {{1, 10, 1}, {1, 10, 2}, {1, 11, 1}, {2, 20, 1}, {3, 30, 1}, {3, 31, 1}});

    expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
        const int deleted = deleteForms(base.databasePath(), u"szv6"_s,
                                        [](const Dataset& form) { return form.asInteger(u"period"_s) == 2011; });
        if (deleted != 2)
            throw std::runtime_error("not the forms of 2011");
    });

    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), QStringList{u"2"_s});
    EXPECT_EQ(base.column(u"szv6s.dbf"_s, u"num_doc2"_s), QStringList{u"20"_s});
    EXPECT_EQ(base.column(u"szv6l.dbf"_s, u"num_doc2"_s), QStringList{u"20"_s});
}

} // namespace
} // namespace vorn::test::form_deletion_test

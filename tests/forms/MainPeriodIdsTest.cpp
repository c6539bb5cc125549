#include "forms/MainPeriodIds.h"

#include "tests/support/shell/TestBase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::main_period_ids_test {
namespace {

TEST(MainPeriodIdsTest, ANewIdPassesEveryIdInUseAndEveryIdIssuedBefore)
{
    const struct {
        QList<QVariantList> mains;
        QList<QVariantList> extras;
        qint64 first;
    } cases[] = {
        {{}, {}, 1},
        {{{5}, {7}}, {{7}}, 8},
        // Preferential rows written ahead of a main period that a stop kept out.
        {{{5}, {7}}, {{7}, {12}}, 13},
    };
    for (const auto& c : cases) {
        QTemporaryDir program;
        const testing::TestBase base(program.path());
        base.fill(u"szv6s.dbf"_s, {u"num_doc2"_s}, c.mains);
        base.fill(u"szv6l.dbf"_s, {u"num_doc2"_s}, c.extras);
        MainPeriodIds ids(base.databasePath(), u"szv6"_s);
        EXPECT_EQ(ids.next(), c.first);
        EXPECT_EQ(ids.next(), c.first + 1) << "an id not yet written is not issued again";
    }
}

} // namespace
} // namespace vorn::test::main_period_ids_test

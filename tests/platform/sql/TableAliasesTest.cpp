/*
 * Checks that tableAliases turns query text into a map from lower-case table name to alias, so
 * Anket is looked up as anket.
 */
#include "platform/sql/TableAliases.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace table_aliases_test {

TEST(TableAliases, FindsAliasesOfFromAndJoinLists)
{
    const auto aliases = tableAliases(QStringLiteral(
        "SELECT spis.*, ank.*, szv6.* FROM spisok spis, Anket AS ank, szv6 szv6 "
        "WHERE spis.num=ank.num and szv6.num in (SELECT num FROM szv6 x WHERE x.check='from a') "
        "UNION SELECT * FROM empty ORDER BY 1"));
    EXPECT_EQ(aliases.value(QStringLiteral("spisok")), QStringLiteral("spis"));
    EXPECT_EQ(aliases.value(QStringLiteral("anket")), QStringLiteral("ank"));
    EXPECT_EQ(aliases.value(QStringLiteral("szv6")), QStringLiteral("szv6")); // first mention wins
    // A table without an alias maps to its own name; the ORDER that follows must not be taken for
    // one.
    EXPECT_EQ(aliases.value(QStringLiteral("empty")), QStringLiteral("empty"));
    // Here "from a" stands inside a string literal, so it must not count as a table.
    EXPECT_FALSE(aliases.contains(QStringLiteral("a")));

    const auto joined = tableAliases(QStringLiteral(
        "select * from dsv3 dsv join \"dsv3zl\" zl on dsv.num_doc=zl.num_doc where zl.family<>''"));
    EXPECT_EQ(joined.value(QStringLiteral("dsv3")), QStringLiteral("dsv"));
    EXPECT_EQ(joined.value(QStringLiteral("dsv3zl")), QStringLiteral("zl"));
}

} // namespace table_aliases_test

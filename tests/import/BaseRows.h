#pragma once

#include "platform/dbf/DbfTable.h"
#include "tests/support/shell/TestBase.h"

namespace vorn::test {

// The table of the base holding only the rows given, each the values of `fields` in order.
inline void refill(const testing::TestBase& base, const QString& table, const QStringList& fields,
                   const QList<QVariantList>& rows)
{
    {
        DbfTable t;
        t.open(base.databasePath(), table, DbfTable::Access::Exclusive);
        t.zap();
    }
    base.fill(table, fields, rows);
}

} // namespace vorn::test

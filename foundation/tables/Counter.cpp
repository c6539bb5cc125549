#include "foundation/tables/Counter.h"

#include "platform/dbf/DbfTable.h"

namespace vorn {

Counter::Counter(QString databasePath) : m_databasePath(std::move(databasePath))
{
}

qint64 Counter::next(const QString& kind) const
{
    DbfTable num;
    num.open(m_databasePath, QStringLiteral("num.dbf"));
    return next(num, kind);
}

qint64 Counter::next(DbfTable& num, const QString& kind)
{
    const int field = num.fieldIndex(kind);
    if (field < 0)
        throw DbfError(DbfError::Kind::BadField, num.filePath(), QStringLiteral("нет счетчика ") + kind);
    qint64 issued = 0;
    num.lockedUpdate([&] {
        // An empty counter table reads as all counters 0; the first number creates the row.
        if (num.isEmpty())
            num.append();
        else
            num.edit();
        issued = num.value(field).toLongLong() + 1;
        num.setValue(field, issued);
        num.post();
    });
    return issued;
}

} // namespace vorn

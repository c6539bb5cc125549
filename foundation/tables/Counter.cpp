#include "foundation/tables/Counter.h"

#include "platform/dbf/DbfTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

Counter::Counter(QString databasePath) : m_databasePath(std::move(databasePath))
{
}

qint64 Counter::next(const QString& kind) const
{
    DbfTable num;
    num.open(m_databasePath, u"num.dbf"_s);
    return next(num, kind);
}

namespace {

int counterField(const DbfTable& num, const QString& kind)
{
    const int field = num.fieldIndex(kind);
    if (field < 0)
        throw DbfError(DbfError::Kind::BadField, num.filePath(), u"нет счетчика "_s + kind);
    return field;
}

// Runs `change` on the counter row under the write lock, with the value stored there now.
void changeCounter(DbfTable& num, int field, const std::function<bool(qint64 stored)>& change)
{
    num.lockedUpdate([&] {
        // An empty counter table reads as all counters 0; the first number creates the row.
        if (num.isEmpty())
            num.append();
        else
            num.edit();
        if (change(num.value(field).toLongLong()))
            num.post();
        else
            num.cancel();
    });
}

} // namespace

qint64 Counter::next(DbfTable& num, const QString& kind, qint64 inUse)
{
    const int field = counterField(num, kind);
    qint64 issued = 0;
    changeCounter(num, field, [&](qint64 stored) {
        issued = std::max(stored, inUse) + 1;
        num.setValue(field, issued);
        return true;
    });
    return issued;
}

bool Counter::raise(DbfTable& num, const QString& kind, qint64 inUse)
{
    const int field = counterField(num, kind);
    // A counter ahead as read is ahead under the lock too: it only grows.
    if (!num.isEmpty() && num.value(field).toLongLong() >= inUse)
        return false;
    bool raised = false;
    changeCounter(num, field, [&](qint64 stored) {
        raised = stored < inUse;
        if (raised)
            num.setValue(field, inUse);
        return raised;
    });
    return raised;
}

qint64 highestPersonNumber(const QString& databasePath)
{
    DbfTable questionnaires;
    questionnaires.open(databasePath, u"anket.dbf"_s);
    questionnaires.setIndexName(u"num"_s);
    questionnaires.last();
    qint64 highest = questionnaires.isEmpty() ? 0 : questionnaires.value(u"num").toLongLong();
    // The list has no tag on the number and its rows are in no order of it: each is read.
    DbfTable list;
    list.open(databasePath, u"spisok.dbf"_s);
    const int number = list.fieldIndex(u"num");
    for (list.first(); !list.eof(); list.next())
        highest = std::max(highest, list.value(number).toLongLong());
    return highest;
}

bool raisePersonCounter(const QString& databasePath)
{
    const qint64 highest = highestPersonNumber(databasePath);
    DbfTable num;
    num.open(databasePath, u"num.dbf"_s);
    return Counter::raise(num, u"num"_s, highest);
}

PersonNumbers::PersonNumbers(QString databasePath) : m_databasePath(std::move(databasePath))
{
}

qint64 PersonNumbers::next(DbfTable& num)
{
    const qint64 inUse = m_checked ? 0 : highestPersonNumber(m_databasePath);
    const qint64 issued = Counter::next(num, u"num"_s, inUse);
    m_checked = true;
    return issued;
}

} // namespace vorn

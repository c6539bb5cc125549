#include "refbooks/BookKeys.h"

#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTable.h"

#include <QFileInfo>
#include <QList>
#include <algorithm>

namespace vorn {
namespace {

struct Reference {
    QString table;
    QString field;
};

// The fields of other tables that hold a key of a book.
QList<Reference> referencesTo(const QString& book, const QString& key)
{
    const QString name = QFileInfo(book).completeBaseName().toLower();
    const QString field = key.toLower();
    if (name == u"otdel" && field == u"kod")
        return {{QStringLiteral("anket.dbf"), QStringLiteral("otdel")}};
    if (name == u"dolgn" && field == u"kod")
        return {{QStringLiteral("anket.dbf"), QStringLiteral("dolgn")}};
    // A payer category's rates, scales and benefits; the bands of a year's rates.
    if (name == u"kat_pl" && field == u"kod")
        return {{QStringLiteral("maximum.dbf"), QStringLiteral("kod")},
                {QStringLiteral("regres.dbf"), QStringLiteral("kod")},
                {QStringLiteral("lgot.dbf"), QStringLiteral("kod")}};
    if (name == u"maximum" && field == u"kod_regr")
        return {{QStringLiteral("regres.dbf"), QStringLiteral("kod_regr")}};
    return {};
}

qint64 highestOf(DbfTable& table, const QString& field)
{
    const int index = table.fieldIndex(field);
    if (index < 0)
        throw DbfError(DbfError::Kind::BadField, table.filePath(), QStringLiteral("нет поля %1").arg(field));
    // A tag on the field itself gives the highest at once (a tag's name may be that of
    // another field: the tag KOD of regres.dbf orders by kod_regr).
    for (const QString& tag : table.indexNames()) {
        table.setIndexName(tag);
        if (table.indexKey()->text().trimmed().compare(field, Qt::CaseInsensitive) != 0)
            continue;
        table.last();
        return table.eof() && table.bof() ? 0 : table.value(index).toLongLong();
    }
    table.setIndexName({});
    qint64 highest = 0;
    for (table.first(); !table.eof(); table.next())
        highest = std::max(highest, table.value(index).toLongLong());
    return highest;
}

qint64 highestIn(const QString& folder, const QString& tableName, const QString& field)
{
    DbfTable table;
    table.open(folder, tableName);
    return highestOf(table, field);
}

} // namespace

qint64 newBookKey(const QString& folder, const QString& book, const QString& key)
{
    qint64 highest = highestIn(folder, book, key);
    for (const Reference& reference : referencesTo(book, key))
        highest = std::max(highest, highestIn(folder, reference.table, reference.field));
    return highest + 1;
}

} // namespace vorn

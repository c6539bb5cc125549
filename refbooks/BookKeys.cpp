#include "refbooks/BookKeys.h"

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

// The fields of other tables that hold a book's row key.
QList<Reference> referencesTo(const QString& book)
{
    const QString name = QFileInfo(book).completeBaseName().toLower();
    if (name == u"otdel")
        return {{QStringLiteral("anket.dbf"), QStringLiteral("otdel")}};
    if (name == u"dolgn")
        return {{QStringLiteral("anket.dbf"), QStringLiteral("dolgn")}};
    return {};
}

qint64 highestOf(DbfTable& table, const QString& field)
{
    const int index = table.fieldIndex(field);
    if (index < 0)
        throw DbfError(DbfError::Kind::BadField, table.filePath(), QStringLiteral("нет поля %1").arg(field));
    // A tag on the field gives the highest at once.
    const QStringList tags = table.indexNames();
    const auto tag = std::find_if(tags.begin(), tags.end(), [&](const QString& name) {
        return name.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (tag != tags.end()) {
        table.setIndexName(*tag);
        table.last();
        return table.eof() && table.bof() ? 0 : table.value(index).toLongLong();
    }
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
    for (const Reference& reference : referencesTo(book))
        highest = std::max(highest, highestIn(folder, reference.table, reference.field));
    return highest + 1;
}

} // namespace vorn

/*
 * Maps each table's path to its list of tag definitions for the whole process; define, tags, add
 * and remove all reach an entry through the key that keyOf builds.
 */
#include "platform/dbf/DbfTagCatalog.h"

#include <QDir>

namespace vorn {

DbfTagCatalog& DbfTagCatalog::instance()
{
    static DbfTagCatalog catalog;
    return catalog;
}

QString DbfTagCatalog::keyOf(const QString& folder, const QString& tableName)
{
    // The folder's letter case is kept and no suffix is added: "/data" with "Orders.DBF" gives
    // "/data/orders.dbf", while "Orders" gives a separate entry.
    return QDir(QDir(folder).absolutePath()).filePath(tableName.toLower());
}

void DbfTagCatalog::define(const QString& folder, const QString& tableName,
                           const QList<DbfTagDefinition>& tags)
{
    m_tags.insert(keyOf(folder, tableName), tags);
}

QList<DbfTagDefinition> DbfTagCatalog::tags(const QString& folder, const QString& tableName) const
{
    return m_tags.value(keyOf(folder, tableName));
}

void DbfTagCatalog::add(const QString& folder, const QString& tableName, const DbfTagDefinition& tag)
{
    // Starts an empty list when the table has no entry yet.
    QList<DbfTagDefinition>& list = m_tags[keyOf(folder, tableName)];
    for (DbfTagDefinition& existing : list) {
        if (existing.name.compare(tag.name, Qt::CaseInsensitive) == 0) {
            // Overwritten in place, so a redefined tag keeps its position in the list.
            existing = tag;
            return;
        }
    }
    list.append(tag);
}

void DbfTagCatalog::remove(const QString& folder, const QString& tableName, const QString& tagName)
{
    // Unlike operator[], find() adds no entry for an unknown table.
    const auto it = m_tags.find(keyOf(folder, tableName));
    if (it == m_tags.end())
        return;
    it->removeIf([&](const DbfTagDefinition& t) {
        return t.name.compare(tagName, Qt::CaseInsensitive) == 0;
    });
}

void DbfTagCatalog::clear()
{
    m_tags.clear();
}

} // namespace vorn

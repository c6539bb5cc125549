#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

struct DbfTagDefinition
{
    QString name;
    QString expression;
    friend bool operator==(const DbfTagDefinition&, const DbfTagDefinition&) = default;
};

// The tags each table of the process has: the engine builds them in memory whenever the
// table is opened. The program defines the tags of its tables here; adding or deleting a
// tag on an open table updates its entry, so the next opening rebuilds the same tags.
// Tables are named by folder and file name; the file name's letter case does not matter.
// User-interface thread only, like the rest of the engine.
class DbfTagCatalog
{
public:
    static DbfTagCatalog& instance();

    void define(const QString& folder, const QString& tableName, const QList<DbfTagDefinition>& tags);
    QList<DbfTagDefinition> tags(const QString& folder, const QString& tableName) const;
    void add(const QString& folder, const QString& tableName, const DbfTagDefinition& tag);
    void remove(const QString& folder, const QString& tableName, const QString& tagName);
    void clear();

private:
    static QString keyOf(const QString& folder, const QString& tableName);
    QHash<QString, QList<DbfTagDefinition>> m_tags;
};

} // namespace vorn

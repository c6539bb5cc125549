#pragma once

#include "platform/dbf/DbfTagCatalog.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vorn {

// The table engine keeps its tags in memory. These functions write the same tags into the
// index files that other dBase programs read beside a table: the production multiple index
// (name.mdx, dBase IV) of the base tables and the compound index (name.cdx, FoxPro compact
// layout) of the address tables.

struct IndexEntry
{
    QByteArray key;    // character keys: the stored bytes of the table
    double number = 0; // numeric keys
    quint32 recno = 0;
};

// The keys of one tag in index order: ascending, equal keys in record order.
struct IndexTagKeys
{
    QString name;
    QString expression;
    char type = 'C'; // 'C' character, 'N' numeric (a single numeric field)
    int keyLength = 0; // of a character key
    QList<IndexEntry> entries;
};

// The keys of every record of the table for each tag, deleted ones included (they keep
// their keys until the table is packed). Throws DbfError.
QList<IndexTagKeys> collectIndexKeys(const QString& folder, const QString& tableName,
                                     const QList<DbfTagDefinition>& tags);

// Write a whole index file, replacing the old one only when the new one is complete.
// tableName is the table's file name without its suffix. A tag whose keys are longer
// than dBase IV allows (100 bytes) is left out of the .mdx. Throw DbfError(Io).
void writeMdxFile(const QString& path, const QString& tableName, const QList<IndexTagKeys>& tags);
void writeCdxFile(const QString& path, const QList<IndexTagKeys>& tags);

// The production-index flag of a table header (byte 28): set while a current name.mdx
// (or, for FoxPro readers, name.cdx) belongs to the table. The engine clears it at the
// table's first change, when the file goes stale. False when the header cannot be written.
bool setProductionIndexFlag(const QString& tablePath, bool on);
bool productionIndexFlag(const QString& tablePath);

// name.mdx beside the table with the tags, and the flag set (left clear while a cursor of
// the program has the table open: its first write would not know to clear it). Throws DbfError.
void buildProductionIndex(const QString& folder, const QString& tableName,
                          const QList<DbfTagDefinition>& tags);
// name.cdx beside the table with the tags, and the flag set as above. Throws DbfError.
void buildCompoundIndex(const QString& folder, const QString& tableName,
                        const QList<DbfTagDefinition>& tags);

// The index file of the table with the suffix ("mdx", "cdx"), found without regard to
// case; empty when there is none.
QString indexFileOf(const QString& folder, const QString& tableName, const QString& suffix);
// Deletes the index files of the folder that match the wildcard ("*.mdx", "*.cdx") and
// clears the flag of each table left without either. Files that cannot be deleted stay;
// returns how many went.
int removeIndexFiles(const QString& folder, const QString& wildcard);

} // namespace vorn

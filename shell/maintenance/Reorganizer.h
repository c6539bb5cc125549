#pragma once

#include "foundation/tables/TableCatalogue.h"

#include <QList>
#include <QString>
#include <functional>

namespace vorn {

// The three groups of tables that the reorganisation works on.
enum class TableGroup { Base, Address, Classifiers };

struct ReorganisedTable
{
    QString caption;
    QString fileName;
    TableGroup group;
};

// The tables of the reorganisation, group by group, in the order in which they are worked.
// Tables without tags are not among them.
const QList<ReorganisedTable>& reorganisedTables();

// Rebuilds the index files of one table and packs it: the base and classifier tables in
// the base folder with their production index (name.mdx), the address tables in the
// program's KLADR folder with their compound index (name.cdx). The tags are those of the
// table catalogue.
class Reorganizer
{
public:
    enum class Outcome { Done, Skipped };

    Reorganizer(const TableCatalogue& catalogue, QString programPath, QString basePath);

    // Run while waiting for a deleted index file to vanish (a program may still hold it).
    void setWaitStep(std::function<void()> step) { m_waitStep = std::move(step); }

    // Skipped: the old index file cannot be deleted, so the table keeps it. Throws DbfError,
    // among others when another program holds the table.
    Outcome reindex(const ReorganisedTable& table);
    // Skipped: the table cannot be had exclusively. Throws DbfError; the exclusive use is
    // given back first. Records the header lost count of are kept (the mend of such a table).
    Outcome pack(const ReorganisedTable& table);

    QString folderOf(TableGroup group) const;

private:
    const QList<DbfTagDefinition>& tagsOf(const ReorganisedTable& table) const;
    bool removeOldIndex(const QString& path);

    const TableCatalogue& m_catalogue;
    QString m_programPath;
    QString m_basePath;
    std::function<void()> m_waitStep;
};

} // namespace vorn

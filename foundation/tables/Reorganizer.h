#pragma once

#include "foundation/tables/TableCatalogue.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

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

enum class Reorganisation { Index, Pack };

// What a run over groups of tables tells its caller, table by table; a row is an index into
// reorganisedTables(). Each may be left empty.
struct ReorganisationSteps
{
    std::function<void(int row)> starting;
    std::function<void(int row, Reorganizer::Outcome outcome)> finished;
    std::function<void(int row)> failed;
    // Run while a deleted index file is waited for.
    std::function<void()> waiting;
};

// Reindexes or packs the tables of the given groups, Base, Address and Classifiers in this
// order, under the program folder (addresses) and the base folder. Stops at the first table
// that fails, returning the message that tells which table it was; nothing when every table
// was worked.
std::optional<QString> reorganiseGroups(const QString& programPath, const QString& basePath,
                                        const QList<TableGroup>& groups, Reorganisation work,
                                        const ReorganisationSteps& steps = {});

} // namespace vorn

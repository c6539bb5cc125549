#pragma once

#include "foundation/tables/TableCatalogue.h"

#include <QStringList>

namespace vorn {

class TableSwap;

// What the migration tells its caller while it runs. Every method may be left as it is.
class MigrationObserver
{
public:
    // Copied: the template is in TEMP; Carried: the rows are in it; Verified: the new table
    // beside the live one is checked and about to take its place.
    enum class Stage { Copied, Carried, Verified };

    virtual ~MigrationObserver() = default;
    virtual void message(const QString& text) { Q_UNUSED(text); }
    virtual void rebuildStarted(const QString& table, qint64 rows) { Q_UNUSED(table); Q_UNUSED(rows); }
    virtual void rowCarried(qint64 rows) { Q_UNUSED(rows); }
    virtual void rebuildFinished() {}
    // Called as a rebuild passes each stage; an exception thrown here interrupts it.
    virtual void passed(Stage stage, const QString& table) { Q_UNUSED(stage); Q_UNUSED(table); }
};

// Keeps the tables of the information base and the address tables in step with their
// templates in ETALON: a table whose fields differ from its template's is rebuilt as a copy
// of the template into which its rows are carried field by field by name.
//
// A rebuild never loses a table: the new table is made in the TEMP folder, copied beside the
// old one, its rows counted, and only then does it take the old file's place in one step
// (TableSwap). A failure leaves the old table as it was, tells which table failed and ends
// the run; so does a table that another program has open or writes meanwhile.
class StructureMigration
{
public:
    struct Result
    {
        bool rebuilt = false;  // some table was rebuilt
        QString failedTable;   // empty when the run went to its end
        QString problem;
        bool ok() const { return failedTable.isEmpty(); }
    };

    StructureMigration(const TableCatalogue& catalogue, QString programPath, QString databasePath);
    void setObserver(MigrationObserver* observer) { m_observer = observer ? observer : &m_silent; }

    // The tables compared, in the order in which they are compared.
    static const QStringList& baseTables();
    static const QStringList& addressTables();

    // Fields differ in number, or at some position in name (letter case counts), type,
    // width or decimals.
    static bool differs(const QList<DbfField>& table, const QList<DbfField>& etalon);

    Result run();

private:
    class Failure;

    bool migrate(const QString& name, const QString& folder, bool baseFolder, Result& result);
    void rebuild(const TableLayout& layout, const QString& livePath, const QString& templatePath);
    qint64 carryRows(const QString& name, const QString& livePath, const QString& workPath);
    void replaceTable(TableSwap& swap, const QString& name, const QString& freshPath, const QString& workPath,
                      qint64 rows);

    const TableCatalogue& m_catalogue;
    QString m_programPath;
    QString m_databasePath;
    bool m_firstDifference = true;
    MigrationObserver m_silent;
    MigrationObserver* m_observer = &m_silent;
};

// A value of a field carried into a field of the same name whose type or size changed:
// texts become numbers, dates or logicals where they read as such, and blank otherwise.
QVariant carriedValue(const QVariant& value, const DbfField& from, const DbfField& to);

} // namespace vorn

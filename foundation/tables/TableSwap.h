#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

// Replaces tables of one folder as a whole, so that a program stopped at any moment loses
// no row: each new table is built beside its live file as "<table>.new", its rows counted
// and the file flushed to disk, and only then renamed over the live file in one step.
// Tables that belong together (a classifier of several tables) are named in a list file
// before the first rename: from then on the replacement is due, and recover() finishes it
// if the program stops halfway. Other files of the folder (a base's INI) may take part in
// a replacement too, and so may files the folder does not have yet.
//
// What the folder holds at any moment:
//   - no list file: every "<table>.new" is an unfinished build and the live tables are
//     current;
//   - a list file: each table it names whose "<table>.new" is still there has yet to take
//     it.
class TableSwap
{
public:
    explicit TableSwap(QString folder);
    ~TableSwap(); // the new tables of a replacement not yet due go
    Q_DISABLE_COPY_MOVE(TableSwap)

    // The path to build the new table of tableName at (a live table of the folder); a file
    // left there by an interrupted run goes first. Called before the live table is read:
    // should another program change it after that, the commit is refused, as the new table
    // would lack the change. Throws DbfError.
    QString prepare(const QString& tableName);
    // The same for any file of the folder, found without regard to case, or one it does not
    // have yet (spelt as given): it is put in place as it is, flushed but not read as a table.
    QString prepareFile(const QString& fileName);
    // The new table of tableName is complete and holds that many rows (deleted ones not
    // counted).
    void built(const QString& tableName, qint64 rows);
    // Checks every new table against its count and puts them all in place; any index file
    // of an old table goes with it. A table that this or another program has open, or that
    // another program changed since prepare(), is refused (DbfError Locked, naming it)
    // before anything changes; the tables stay locked until all are in place. Throws
    // DbfError when a failure leaves the live tables as they were (before the replacement
    // is due) or half replaced (after it, when finishing at once fails too; recover()
    // finishes it at the next start).
    void commit();

    // Called with the table's name before each rename of commit(); an exception thrown here
    // stops the commit as a failure would.
    void setBeforeRename(std::function<void(const QString& table)> step) { m_beforeRename = std::move(step); }

    enum class Outcome { Completed, RestoredOld };
    struct Recovered
    {
        QString table;
        Outcome outcome;
    };
    // Clears up after replacements interrupted in the folder, for the named tables: a due
    // replacement is finished; a table that is missing beside a complete "<table>.new" takes
    // it, else it takes "<table>.old" (both left by a swap in two renames); unfinished new
    // tables beside live ones go. Tells each table that was completed or restored.
    static QList<Recovered> recover(const QString& folder, const QStringList& tables);
    // A replacement in the folder is due and not yet finished.
    static bool isDue(const QString& folder);

private:
    struct Part
    {
        QString livePath;
        QString newPath;
        qint64 rows = -1;
        bool table = true;
        QByteArray seen; // the live table's stamp when it was prepared
    };

    QString addPart(const QString& livePath, bool table);
    Part& partOf(const QString& tableName);
    // A table of the folder that other programs may have open.
    static bool isLiveTable(const Part& part);
    void verify(const Part& part) const;
    bool finishNow() noexcept;

    QString m_folder;
    QList<Part> m_parts;
    bool m_due = false;
    std::function<void(const QString&)> m_beforeRename;
};

} // namespace vorn

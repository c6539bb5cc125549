#pragma once

#include "foundation/tables/TableCatalogue.h"

#include <QStringList>
#include <functional>

namespace vorn {

// Makes sure that every folder and table of the program and of the information base
// exists: a replacement of tables that was interrupted is finished or undone first (the
// user is told), then a missing table is copied from its template in ETALON and gets its
// tags. Tables that exist are left as they are. A step that fails is reported and the
// other tables are still created.
class TableCheck
{
public:
    TableCheck(const TableCatalogue& catalogue, QString programPath, QString databasePath);

    // Called after each table that received its tags, so that the window can repaint.
    void setAfterTable(std::function<void()> callback) { m_afterTable = std::move(callback); }

    // What the user is to be told, one message each: the problems met and the tables
    // restored; empty when all went well.
    QStringList run();

private:
    struct Folder
    {
        QString path;
        bool usable = false;
        bool probed = false;
    };

    Folder prepareBaseFolder();
    Folder prepareProgramFolder(const QString& name);
    bool writable(Folder& folder);
    void recoverReplacements(const Folder& folder, TableFolder kind);
    void createTable(const TableLayout& table, Folder& folder, const QString& etalon);
    void buildTags(const TableLayout& table, const QString& folder);

    const TableCatalogue& m_catalogue;
    QString m_programPath;
    QString m_databasePath;
    std::function<void()> m_afterTable;
    QStringList m_problems;
};

} // namespace vorn

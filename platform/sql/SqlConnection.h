#pragma once

#include "platform/data/MemDataset.h"
#include "platform/sql/TableSource.h"

#include <QVariantList>
#include <memory>
#include <vector>

namespace vorn {

// The columns and rows of a statement.
struct SqlResult {
    QList<FieldDef> fields;
    std::vector<QVariantList> rows;
};

// Read-only SQL over the tables of one folder (SQLite's dialect). A statement names tables
// as their files are named, without regard to case and without ".dbf"; it sees their rows
// as they are at that moment. Character fields come as text without trailing blanks (a
// blank one is '', never NULL), numbers as integers or reals, dates as 'YYYY-MM-DD', logical
// fields as 1/0, blank numbers and dates as NULL; deleted rows are not there. Text compares
// and sorts in the Windows-1251 order of the index tags.
class SqlConnection {
public:
    // The dBase tables of the folder (the base folder, or KLADR).
    explicit SqlConnection(const QString& folder);
    explicit SqlConnection(std::unique_ptr<SqlTableCatalog> catalog);
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    ~SqlConnection();

    // Runs one SELECT; the values are bound to its ? placeholders in order (QString, integer,
    // double, bool as 1/0, QDate as 'YYYY-MM-DD', null). The rows come back read-only; a
    // column is found by its name (the first of equal names) or as alias.name.
    // Throws DatasetError naming a missing table, or with SQLite's complaint.
    std::unique_ptr<MemDataset> query(const QString& sql, const QVariantList& params = {});
    // The same, as columns and rows.
    SqlResult select(const QString& sql, const QVariantList& params = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vorn

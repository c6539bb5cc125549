#pragma once

#include "platform/sql/TableSource.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace vorn {

// The SQLite virtual-table module "dbf": a virtual table reads one SqlTableSource, its
// snapshot as it is when a statement opens it (or its live rows, where the source reads the
// table where it lies), hides nothing but what the source leaves out, and answers equality
// constraints on any column from the snapshot's lookups, so joins on a key probe instead of
// scanning; live rows answer the comparisons their source narrows (equality and prefixes on
// a tagged field). Text columns collate as ANSI. The tables are read-only.
class SqlTableModule {
public:
    static constexpr char kName[] = "dbf";

    // Registers the module on the connection; the module lives as long as this object,
    // which must outlive the connection's statements. The catalog names the tables.
    SqlTableModule(sqlite3* db, SqlTableCatalog& catalog);
    SqlTableModule(const SqlTableModule&) = delete;
    SqlTableModule& operator=(const SqlTableModule&) = delete;
    ~SqlTableModule();

    // Creates temp.<name> over the source. Throws DatasetError with SQLite's complaint.
    void attach(const QString& name, std::unique_ptr<SqlTableSource> source);

    // Keeps every snapshot that a statement reads alive until the statement is finished
    // (SQLite holds pointers into their texts); release() lets them go.
    void release();

    // The failure of a table met by the last statement (the table could not be opened or
    // read), with its kind; nothing when SQLite's complaint is all there is.
    std::optional<DatasetError> takeFailure();

    struct Context;

private:
    sqlite3* m_db;
    std::unique_ptr<Context> m_context;
};

// The column type a field is declared with in a virtual table; FieldDef of a declared type.
QString declaredType(const FieldDef& field);
FieldDef fieldOfDeclaredType(const QString& name, const QString& declared);

} // namespace vorn

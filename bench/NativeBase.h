#pragma once

// A native SQLite copy of a benchmark's base, which the reading floors run on: one SQLite
// table per dBase table, its columns typed after the fields (text with the ANSI collation,
// dates as ISO text, a blank field as the value the program reads it as).
#include "platform/dbf/DbfHeader.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace vorn::bench {

class NativeBase {
public:
    // `wholeInCache`: room in SQLite's cache for the whole database, as a floor reads it.
    NativeBase(const QString& path, bool wholeInCache);
    ~NativeBase();
    NativeBase(const NativeBase&) = delete;
    NativeBase& operator=(const NativeBase&) = delete;

    sqlite3* db() const { return m_db; }
    // Runs a statement without rows; a failure stops the run.
    void exec(const QString& sql) const;
    // Steps every row of the statement and reads every column, as a result reader does;
    // returns the rows.
    qint64 readAll(const QString& sql) const;

    // The column list of CREATE TABLE for the fields.
    static QString columnsOf(const QList<DbfField>& fields);
    // Binds a value read from, or written into, the field.
    static void bind(sqlite3_stmt* statement, int column, const DbfField& field, const QVariant& value);

    // Makes the native table of a dBase table of the folder and copies every row into it.
    void copyTable(const QString& folder, const QString& table) const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace vorn::bench

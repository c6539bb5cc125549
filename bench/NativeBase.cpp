/*
 * Keeps an SQLite copy of dBase tables and runs queries over it for the benchmarks to measure
 * against. copyTable turns a table's fields into SQLite columns with columnsOf, then sends every
 * row through one prepared insert filled by bind; readAll walks a query's result. All of them
 * share the connection that the constructor opens and the destructor closes. columnsOf and bind
 * sort fields into the same kinds, so a change to one needs the other.
 */
#include "bench/NativeBase.h"

#include "platform/dbf/DbfTable.h"
#include "platform/sql/AnsiCollation.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace vorn::bench {
namespace {

void bindText(sqlite3_stmt* statement, int column, const QByteArray& text)
{
    // SQLITE_TRANSIENT has SQLite copy the bytes during the call; callers pass temporaries that
    // are gone before the statement is stepped.
    sqlite3_bind_text(statement, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

NativeBase::NativeBase(const QString& path, bool wholeInCache)
{
    if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
        qFatal("the native base does not open");
    // A collation belongs to the connection, not to the file, so it is registered on every
    // opening, before any statement meets COLLATE ANSI.
    registerAnsiCollation(m_db);
    // Written like the dBase tables: no journal on the disk, no flush.
    exec(u"PRAGMA journal_mode=MEMORY"_s);
    exec(u"PRAGMA synchronous=OFF"_s);
    // A negative size counts KiB, so the limit is about 2 GB.
    if (wholeInCache)
        exec(u"PRAGMA cache_size=-2000000"_s);
}

NativeBase::~NativeBase()
{
    sqlite3_close(m_db);
}

void NativeBase::exec(const QString& sql) const
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), error);
}

qint64 NativeBase::readAll(const QString& sql) const
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
    qint64 rows = 0;
    qint64 sum = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            // Fetches each value so that no column goes unread; a NULL adds 0, and an empty text
            // its terminating zero.
            if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                sum += sqlite3_column_bytes(stmt, i) + *sqlite3_column_text(stmt, i);
            else
                sum += sqlite3_column_int64(stmt, i);
        }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    return rows;
}

QString NativeBase::columnsOf(const QList<DbfField>& fields)
{
    QStringList columns;
    for (const DbfField& f : fields) {
        // A numeric field with 2 decimals becomes REAL, with none INTEGER. Dates are TEXT because
        // bind writes them in ISO form, which sorts by time.
        const char* type = f.type == 'C' ? "TEXT COLLATE ANSI" : f.type == 'D' ? "TEXT" : f.decimals ? "REAL" : "INTEGER";
        columns << u"\"%1\" %2"_s.arg(f.name, QString::fromLatin1(type));
    }
    return columns.join(u", "_s);
}

void NativeBase::bind(sqlite3_stmt* statement, int column, const DbfField& field, const QVariant& value)
{
    if (field.type == 'D') {
        // An empty date is stored as NULL, not as empty text.
        const QDate date = value.toDate();
        if (date.isValid())
            bindText(statement, column, date.toString(Qt::ISODate).toUtf8());
        else
            sqlite3_bind_null(statement, column);
    } else if (field.type == 'C') {
        bindText(statement, column, value.toString().toUtf8());
    } else if (field.decimals > 0) {
        sqlite3_bind_double(statement, column, value.toDouble());
    } else {
        sqlite3_bind_int64(statement, column, value.toLongLong());
    }
}

void NativeBase::copyTable(const QString& folder, const QString& table) const
{
    DbfTable dbf;
    dbf.open(folder, table);
    const QString name = QString(table).remove(u".dbf"_s, Qt::CaseInsensitive);
    exec(u"CREATE TABLE %1(%2)"_s.arg(name, columnsOf(dbf.fields())));
    const QString marks = QStringList(dbf.fieldCount(), u"?"_s).join(u',');
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(m_db, u"INSERT INTO %1 VALUES(%2)"_s.arg(name, marks).toUtf8().constData(), -1, &insert,
                           nullptr)
        != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(m_db));
    // One transaction for the whole table; otherwise each insert would be a transaction of its
    // own.
    exec(u"BEGIN"_s);
    for (dbf.first(); !dbf.eof(); dbf.next()) {
        // SQLite numbers parameters from 1, the dBase fields start at 0.
        for (int f = 0; f < dbf.fieldCount(); ++f)
            bind(insert, f + 1, dbf.field(f), dbf.value(f));
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(m_db));
        // A stepped statement must be reset before it can be bound again. Old bindings survive the
        // reset, but the loop overwrites every one.
        sqlite3_reset(insert);
    }
    exec(u"COMMIT"_s);
    sqlite3_finalize(insert);
}

} // namespace vorn::bench

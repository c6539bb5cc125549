#pragma once

#include "platform/data/MemDataset.h"
#include "platform/sql/TableSource.h"

#include <QDate>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace vorn {

// The columns and rows of a statement.
struct SqlResult {
    QList<FieldDef> fields;
    std::vector<QVariantList> rows;
};

// One row of a running statement, read by position; valid only during the call that is
// given it. A null reads as an empty text, 0 or an invalid date.
class SqlRow {
public:
    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // A 'YYYY-MM-DD' text; anything else is an invalid date.
    QDate date(int column) const;

private:
    friend class SqlConnection;
    struct Texts;
    SqlRow(sqlite3_stmt* stmt, Texts& texts) : m_stmt(stmt), m_texts(texts) {}
    sqlite3_stmt* m_stmt;
    Texts& m_texts;
};

// "(?,?,...)" with a mark for each of `values`, which are appended to `params` in order: an IN
// list whose values are bound, never pasted into the statement.
template <class Values>
QString sqlInList(const Values& values, QVariantList& params)
{
    QString marks;
    for (const auto& value : values) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        params.append(QVariant::fromValue(value));
    }
    return u'(' + marks + u')';
}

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
    // The same, each row handed to `take` as it comes, nothing kept: for a result read once
    // into the caller's own structures.
    void forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const SqlRow&)>& take);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vorn

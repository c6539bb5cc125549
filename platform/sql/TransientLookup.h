#pragma once

#include "platform/sql/DbfRecords.h"
#include "platform/sql/RowBuckets.h"
#include "platform/sql/TableSource.h"

#include <memory>
#include <span>

namespace vorn::dbfsql {

// The rows of a table read where it lies, found by the values of fields that have no tag of
// their own: built in one pass over the table for one statement, as SQLite builds an
// automatic index, so that a join reads the table once however many rows probe it.
// It keeps the fields the statement reads of every row when they take no more than `budget`
// bytes, so that a row found is not read again; otherwise it keeps the key fields alone and
// a row found is read from the file. A key is found by a hash of its value as SQL compares
// it: the rows found may be a few too many (SQLite checks them again), never too few.
class TransientLookup {
public:
    TransientLookup(const DbfFile& file, const QList<FieldDef>& types, const std::vector<int>& keyColumns,
                    SqlColumnsUsed used, qint64 budget);
    ~TransientLookup();
    TransientLookup(const TransientLookup&) = delete;
    TransientLookup& operator=(const TransientLookup&) = delete;

    // Whether a lookup of these keys would keep every field the statement reads.
    static bool wouldKeepAll(const DbfFile& file, const std::vector<int>& keyColumns, SqlColumnsUsed used,
                             qint64 budget);

    int rowCount() const { return m_rows.count; }
    // Whether the rows keep every field the statement reads.
    bool keepsAll() const { return m_keepsAll; }

    // The rows, in row order, whose key field may equal the value under SQL's comparison (a
    // number met by a text field carries its text, see SqlValue); they may be gathered in
    // `merged`. The column must be one of the key columns.
    std::span<const int> rowsMatching(int column, const SqlValue& value, std::vector<int>& merged);
    quint32 recno(int row) const { return m_recnos[std::size_t(row)]; }

    // Whether the rows keep this column; then field(column) places it in record(row).
    bool keeps(int column) const { return m_kept.at(column).width > 0; }
    const DbfField& field(int column) const { return m_kept.at(column); }
    const char* record(int row) const { return m_rows.record(row); }

private:
    const RowBuckets& bucketsOf(int column, bool byNumber);

    QList<FieldDef> m_types;
    Codepage m_page;
    StoredRecords m_rows;          // the kept fields of every live row
    QList<DbfField> m_kept;        // by column: its place in a kept row; width 0 when not kept
    std::vector<quint32> m_recnos; // by row
    bool m_keepsAll = false;
    std::vector<std::unique_ptr<RowBuckets>> m_buckets;       // by column, built on first use
    std::vector<std::unique_ptr<RowBuckets>> m_numberBuckets; // of a text column: the texts that read as numbers
};

} // namespace vorn::dbfsql

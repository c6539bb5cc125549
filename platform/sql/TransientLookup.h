#pragma once

#include "platform/dbf/LargeBuffer.h"
#include "platform/sql/DbfRecords.h"
#include "platform/sql/RowBuckets.h"
#include "platform/sql/TableSource.h"

#include <memory>
#include <optional>
#include <span>

namespace vorn::dbfsql {

// The rows of a table read where it lies, found by the values of fields that have no tag of
// their own: built in one pass over the table for one statement, as SQLite builds an
// automatic index, so that a join reads the table once however many rows probe it.
// It keeps the fields the statement reads of every row, texts without their trailing blanks,
// while they take no more than `budget` bytes, so that a row found is not read again; past
// that, it keeps the key fields alone and a row found is read from the file. A key is found
// by a hash of its value as SQL compares it: the rows found may be a few too many (SQLite
// checks them again), never too few.
class TransientLookup {
public:
    TransientLookup(const DbfFile& file, const QList<FieldDef>& types, const std::vector<int>& keyColumns,
                    SqlColumnsUsed used, qint64 budget);
    ~TransientLookup();
    TransientLookup(const TransientLookup&) = delete;
    TransientLookup& operator=(const TransientLookup&) = delete;

    // Whether a lookup of these keys would keep every field the statement reads, as far as
    // the first rows of the table tell.
    static bool wouldKeepAll(const DbfFile& file, const QList<FieldDef>& types, const std::vector<int>& keyColumns,
                             SqlColumnsUsed used, qint64 budget);

    int rowCount() const { return m_rowCount; }
    // Whether the rows keep every field the statement reads.
    bool keepsAll() const { return m_keepsAll; }

    // The rows, in row order, whose key field may equal the value under SQL's comparison (a
    // number met by a text field carries its text, see SqlValue); they may be gathered in
    // `merged`. The column must be one of the key columns. A row is told by where it starts
    // (in kRowAlign bytes), so that a row found is read without looking up where it lies:
    // a join's probes into a large table miss the cache once less.
    std::span<const int> rowsMatching(int column, const SqlValue& value, std::vector<int>& merged);
    quint32 recno(int row) const;
    // Asks for the row's bytes ahead of its reading: a probe into a large table misses the
    // cache.
    void prefetch(int row) const;

    // Whether the rows keep this column; then stored() gives its value as the file stores
    // it, a text perhaps without its trailing blanks.
    bool keeps(int column) const { return m_places.at(std::size_t(column)) >= 0; }
    QByteArrayView stored(int row, int column) const;

    static constexpr std::size_t kRowAlign = 4;

    // A field kept in every row: where the file stores it, and whether its trailing blanks go.
    struct Kept {
        int column;
        int offset;
        int width;
        bool trimmed;
    };

private:
    // A key of whole numbers, each of one row and most of them near one another (a person's
    // number), is found by the number itself, not by a bucket of its hash: narrow rows lie at
    // the place their number gives, so that a probe reads the row alone; wider ones are told
    // by a place of 4 bytes a number, smaller than the buckets. A large employer's joins miss
    // the cache less a probe.
    struct PlacedByNumber {
        int column = -1;
        qint64 least = 0;
        std::size_t count = 0;  // the numbers from the least
        std::size_t stride = 0; // the bytes of a number's room for its row; 0: the rows lie one after another
        std::vector<int> rows;  // then each number's row, or -1
    };

    void keep(const std::vector<int>& columns, const DbfFile& file);
    void placeByNumber(int column);
    // The row of a placed key's number, if there is one.
    std::optional<int> placedRow(const SqlValue& value) const;
    template <class Visit>
    void forEachRow(Visit visit) const;
    template <class ValueOf>
    void append(quint32 recno, ValueOf valueOf);
    void keepKeysAlone(const std::vector<int>& keyColumns, const DbfFile& file);
    const RowBuckets& bucketsOf(int column, bool byNumber);
    const char* rowAt(int row) const;

    QList<FieldDef> m_types;
    QList<DbfField> m_fields;
    Codepage m_page;
    std::vector<Kept> m_kept;
    std::vector<int> m_places; // by column: its place among the kept fields, or -1
    // Each row, from a multiple of kRowAlign: its record number (quint32), the end of each
    // kept field's value (quint16, from the end of these ends), then the values one after
    // another. Placed by number, the rows lie m_placed.stride apart, a room without a row
    // having record number 0.
    std::vector<char, LargeBufferAllocator<char>> m_bytes;
    std::size_t m_rowMost = 0; // the bytes a row may take
    int m_rowCount = 0;
    bool m_keepsAll = false;
    std::vector<std::unique_ptr<RowBuckets>> m_buckets;       // by column, built on first use
    std::vector<std::unique_ptr<RowBuckets>> m_numberBuckets; // of a text column: the texts that read as numbers
    PlacedByNumber m_placed;
};

} // namespace vorn::dbfsql

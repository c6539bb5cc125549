#pragma once

// Rows found by the value of one field, as SQL compares it, through a hash of that value.
#include "platform/sql/TableSnapshot.h"

#include <optional>
#include <span>
#include <vector>

namespace vorn {

// Hashes equal for every pair of values SQL takes as equal in a field of that type: texts
// compare in the ANSI collation (Windows-1251 bytes, trailing blanks ignored), numeric fields
// take a text that reads as a number by its value. Nothing for a value that equals no row
// (a null, or a text that reads as no number in a numeric field).
std::optional<quint64> keyHash(FieldType type, const SqlValue& value);
// A number by its value, whole ones (those of reals too, below 2^53) alike; a text by the
// number it reads as.
std::optional<quint64> numberKeyHash(const SqlValue& value);
std::optional<quint64> numberKeyHashOfText(QByteArrayView text);
// Windows-1251 bytes without their trailing blanks.
quint64 textKeyHash(QByteArrayView windows1251);

// The rows of one field by buckets of their hashes, a bucket's rows in row order. A probe
// takes its bucket's rows: every row of its hash, with the few of other hashes that share
// the bucket (SQLite checks every row found again). There are more buckets than rows.
class RowBuckets {
public:
    explicit RowBuckets(int rows);

    // Rows are added in row order.
    void add(quint64 hash, int row) { m_entries.push_back({hash, row}); }
    void seal();

    std::span<const int> rows(quint64 hash) const
    {
        const std::size_t b = bucketOf(hash);
        return std::span<const int>(m_rows).subspan(std::size_t(m_starts[b]), std::size_t(m_starts[b + 1] - m_starts[b]));
    }

private:
    std::size_t bucketOf(quint64 hash) const { return std::size_t(hash >> m_shift); }

    std::vector<std::pair<quint64, int>> m_entries; // until sealed
    int m_shift = 63;
    std::vector<int> m_starts; // by bucket, and the number of rows after the last
    std::vector<int> m_rows;
};

} // namespace vorn

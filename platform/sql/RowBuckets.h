#pragma once

// Rows found by the value of one field, as SQL compares it, through a hash of that value.
#include "platform/sql/TableSnapshot.h"

#include <algorithm>
#include <iterator>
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

// The rows, in row order, whose field of `type` may equal the value under SQL's comparison,
// from the field's buckets: bucketsOf(false) by the field's values, bucketsOf(true) by the
// numbers its texts read as. A number met by a text field is matched both ways SQLite
// compares it: as its text (a literal) and by value (a numeric column); the rows of both may
// be gathered in `merged`.
template <class BucketsOf>
std::span<const int> rowsMatching(FieldType type, const SqlValue& value, BucketsOf&& bucketsOf,
                                  std::vector<int>& merged)
{
    const std::optional<quint64> hash = keyHash(type, value);
    if (!hash)
        return {};
    const std::span<const int> rows = bucketsOf(false).rows(*hash);
    if (!value.isNumber() || !comparedAsText(type))
        return rows;
    const std::span<const int> byNumber = bucketsOf(true).rows(*numberKeyHash(value));
    if (byNumber.empty())
        return rows;
    merged.clear();
    std::set_union(rows.begin(), rows.end(), byNumber.begin(), byNumber.end(), std::back_inserter(merged));
    return merged;
}

} // namespace vorn

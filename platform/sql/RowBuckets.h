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
// The whole number a value equals in a numeric field, as numberKeyHash takes it: nothing for
// a null, a fraction or a text that reads as no whole number.
std::optional<qint64> wholeNumberOf(const SqlValue& value);

// The rows of one field by buckets of their hashes, a bucket's rows in row order. A probe
// takes its bucket's rows: every row of its hash, with the few of other hashes that share
// the bucket (SQLite checks every row found again). There are more buckets than rows.
class RowBuckets {
public:
    explicit RowBuckets(int rows);

    // Rows are added in row order.
    void add(quint64 hash, int row) { m_entries.push_back({quint32(hash >> 32), row}); }
    void seal();

    std::span<const int> rows(quint64 hash) const
    {
        const std::size_t b = std::size_t(hash >> m_shift);
        const Bucket& bucket = m_buckets[b];
        const int count = m_buckets[b + 1].begin - bucket.begin;
        if (count == 1)
            return std::span<const int>(&bucket.first, 1);
        return std::span<const int>(m_rows).subspan(std::size_t(bucket.begin), std::size_t(count));
    }

private:
    // A bucket's rows are m_rows from its begin to the next bucket's; the first of them is
    // kept with it too, so that a probe of a bucket of one row reads one place, not two.
    struct Bucket {
        int begin = 0;
        int first = 0;
    };
    // Until sealed, the high half of each row's hash: the buckets are never more than 2^31.
    struct Entry {
        quint32 high;
        int row;
    };

    std::size_t bucketOfHigh(quint32 high) const { return std::size_t(high >> (m_shift - 32)); }

    std::vector<Entry> m_entries;
    int m_shift = 63;
    std::vector<Bucket> m_buckets; // and one past the last, whose begin is the number of rows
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

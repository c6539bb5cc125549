/*
 * Checks the hash buckets that find rows by key: rows are added in ascending order, the buckets
 * are sealed, and only then are they probed. A probe may also return rows of other hashes, so the
 * checks ask for a sorted superset of the expected rows. The second test covers the key hashes
 * themselves.
 */
#include "platform/sql/RowBuckets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace vorn;

namespace row_buckets_test {

// Whatever the number of rows and of hashes, a probe gives every row of its hash, in row
// order, and no row that was not added.
TEST(RowBuckets, AProbeGivesEveryRowOfItsHashInRowOrder)
{
    for (const int rows : {0, 1, 2, 3, 64, 1000}) {
        // One key puts all rows under one hash; 5000 exceeds the largest row count, so there each
        // row has a key of its own.
        for (const int keys : {1, 7, 5000}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, " << keys << " keys");
            RowBuckets buckets(rows);
            std::map<quint64, std::vector<int>> expected;
            std::vector<int> added;
            for (int row = 0; row < rows; ++row) {
                // Skips rows 5, 16, 27 and so on, so the count given to the constructor can exceed
                // the rows added.
                if (row % 11 == 5)
                    continue; // a row without a value
                const quint64 hash = numberKeyHash({SqlValue::Kind::Integer, row % keys, 0, {}}).value();
                buckets.add(hash, row);
                expected[hash].push_back(row);
                added.push_back(row);
            }
            buckets.seal();
            const auto probe = [&](quint64 hash, const std::vector<int>& ofHash) {
                const std::span<const int> got = buckets.rows(hash);
                EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
                EXPECT_TRUE(std::includes(got.begin(), got.end(), ofHash.begin(), ofHash.end()));
                // std::includes needs both ranges sorted; added is, since rows are appended in
                // ascending order.
                EXPECT_TRUE(std::includes(added.begin(), added.end(), got.begin(), got.end()));
            };
            for (const auto& [hash, ofHash] : expected)
                probe(hash, ofHash);
            // row % keys is never negative, so -1 was never added as a key.
            probe(numberKeyHash({SqlValue::Kind::Integer, -1, 0, {}}).value(), {});
        }
    }
}

// Values SQL takes as equal in a field hash alike; a null equals nothing.
TEST(RowBuckets, EqualValuesHashAlike)
{
    const auto text = [](const char* utf8) { return SqlValue{SqlValue::Kind::Text, 0, 0, QByteArrayView(utf8)}; };
    EXPECT_EQ(keyHash(FieldType::Integer, {SqlValue::Kind::Integer, 12, 0, {}}),
              keyHash(FieldType::Integer, {SqlValue::Kind::Real, 0, 12.0, {}}));
    EXPECT_EQ(keyHash(FieldType::Integer, {SqlValue::Kind::Integer, 12, 0, {}}), keyHash(FieldType::Integer, text(" 12 ")));
    EXPECT_EQ(keyHash(FieldType::String, text("Иванов")), keyHash(FieldType::String, text("Иванов   ")));
    // The text key is hashed in its one-byte-per-letter form, not as UTF-8.
    EXPECT_EQ(keyHash(FieldType::String, text("Иванов")), textKeyHash("\xc8\xe2\xe0\xed\xee\xe2"));
    EXPECT_NE(keyHash(FieldType::String, text("Иванов")), keyHash(FieldType::String, text("иванов")));
    EXPECT_FALSE(keyHash(FieldType::Integer, {}).has_value());
    EXPECT_FALSE(keyHash(FieldType::Integer, text("двенадцать")).has_value());
}

} // namespace row_buckets_test

#include "platform/sql/TransientLookup.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace vorn::dbfsql {
namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

// Stored text of a page as Windows-1251, byte for byte.
class ToWindows1251 {
public:
    explicit ToWindows1251(Codepage page)
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            m_bytes[std::size_t(b)] = encode(decode(QByteArrayView(&byte, 1), page), Codepage::Cp1251).at(0);
        }
    }

    void convert(QByteArrayView stored, QByteArray& out) const
    {
        out.resize(stored.size());
        std::transform(stored.begin(), stored.end(), out.begin(),
                       [this](char c) { return m_bytes[static_cast<unsigned char>(c)]; });
    }

private:
    std::array<char, 256> m_bytes {};
};

quint32 recordsPerRead(quint32 recordLength)
{
    return quint32(std::max<std::size_t>(1, kBlockBytes / recordLength));
}

// The fields of `columns` as a row keeps them.
std::vector<TransientLookup::Kept> keptFields(const std::vector<int>& columns, const DbfFile& file,
                                              const QList<FieldDef>& types)
{
    std::vector<TransientLookup::Kept> kept;
    for (const int column : columns) {
        const DbfField& field = file.fields().at(column);
        kept.push_back({column, field.offset, field.width, types.at(column).type == FieldType::String});
    }
    return kept;
}

QByteArrayView keptValue(const char* record, const TransientLookup::Kept& field)
{
    const QByteArrayView value(record + field.offset, field.width);
    return field.trimmed ? trimmedRight(value) : value;
}

constexpr std::size_t kRecnoBytes = sizeof(quint32);

// The bytes of a kept row whose values take `values` bytes, up to where the next may start.
std::size_t rowBytes(std::size_t fields, std::size_t values)
{
    constexpr std::size_t align = TransientLookup::kRowAlign;
    return (kRecnoBytes + 2 * fields + values + align - 1) / align * align;
}

// The end of the value of the field at `place` of a kept row.
quint16 endAt(const char* row, int place)
{
    quint16 end = 0;
    std::memcpy(&end, row + kRecnoBytes + 2 * std::size_t(place), sizeof end);
    return end;
}

// The value of the field at `place` of a kept row of `fields` fields.
QByteArrayView valueAt(const char* row, std::size_t fields, int place)
{
    const quint16 begin = place > 0 ? endAt(row, place - 1) : 0;
    return QByteArrayView(row + kRecnoBytes + 2 * fields + begin, endAt(row, place) - begin);
}

// The bytes of a kept row of `fields` fields.
std::size_t rowBytesAt(const char* row, std::size_t fields)
{
    return rowBytes(fields, fields > 0 ? endAt(row, int(fields) - 1) : 0);
}

quint32 recnoAt(const char* row)
{
    quint32 recno = 0;
    std::memcpy(&recno, row, sizeof recno);
    return recno;
}

// Calls visit(at, row) for every kept row of `fields` fields in `bytes`, in row order.
template <class Bytes, class Visit>
void forEachKeptRow(const Bytes& bytes, std::size_t fields, Visit visit)
{
    for (std::size_t at = 0; at < bytes.size(); at += rowBytesAt(bytes.data() + at, fields))
        visit(at, bytes.data() + at);
}

// The key columns and those the statement reads, in field order.
std::vector<int> columnsRead(qsizetype fields, const std::vector<int>& keyColumns, SqlColumnsUsed used)
{
    std::vector<int> columns;
    for (int i = 0; i < fields; ++i)
        if (used.has(i) || std::find(keyColumns.begin(), keyColumns.end(), i) != keyColumns.end())
            columns.push_back(i);
    return columns;
}

std::vector<int> sortedKeys(std::vector<int> keyColumns)
{
    std::sort(keyColumns.begin(), keyColumns.end());
    return keyColumns;
}

// The bytes that rows of `kept` fields, as many as `count`, would take, as far as the first
// rows tell: texts are kept without their blanks.
qint64 estimatedBytes(const std::vector<TransientLookup::Kept>& kept, const char* firstRows, quint32 sampled,
                      quint32 recordLength, quint32 count)
{
    if (sampled == 0)
        return 0;
    qint64 bytes = 0;
    for (quint32 i = 0; i < sampled; ++i) {
        const char* record = firstRows + std::size_t(i) * recordLength;
        std::size_t values = 0;
        for (const TransientLookup::Kept& field : kept)
            values += std::size_t(keptValue(record, field).size());
        bytes += qint64(rowBytes(kept.size(), values));
    }
    return bytes * count / sampled;
}

} // namespace

TransientLookup::TransientLookup(const DbfFile& file, const QList<FieldDef>& types,
                                 const std::vector<int>& keyColumns, SqlColumnsUsed used, qint64 budget)
    : m_types(types)
    , m_fields(file.fields())
    , m_page(file.codepage())
    , m_buckets(std::size_t(types.size()))
    , m_numberBuckets(std::size_t(types.size()))
{
    m_keepsAll = true;
    keep(columnsRead(types.size(), keyColumns, used), file);
    const quint32 count = file.recordCount();
    const quint32 recordLength = file.header().recordLength;
    const quint32 perRead = recordsPerRead(recordLength);
    std::vector<char> block;
    for (quint64 first = 1; first <= count; first += perRead) {
        const quint32 n = quint32(std::min<quint64>(perRead, count - first + 1));
        block.resize(std::size_t(n) * recordLength);
        file.readRecords(quint32(first), n, block.data());
        if (first == 1) {
            qint64 estimate = estimatedBytes(m_kept, block.data(), n, recordLength, count);
            if (estimate > budget) {
                keep(sortedKeys(keyColumns), file);
                m_keepsAll = false;
                estimate = estimatedBytes(m_kept, block.data(), n, recordLength, count);
            }
            // Room for all at once: growing would hold the rows twice for a while.
            m_bytes.reserve(std::size_t(estimate + estimate / 8));
        }
        for (quint32 i = 0; i < n; ++i) {
            const char* record = block.data() + std::size_t(i) * recordLength;
            if (record[0] == '*')
                continue;
            append(quint32(first + i), [record](const Kept& field) { return keptValue(record, field); });
        }
        if (m_keepsAll && qint64(m_bytes.size()) > budget)
            keepKeysAlone(keyColumns, file);
    }
    if (keyColumns.size() == 1)
        placeByNumber(keyColumns.front());
}

TransientLookup::~TransientLookup() = default;

void TransientLookup::keep(const std::vector<int>& columns, const DbfFile& file)
{
    m_kept = keptFields(columns, file, m_types);
    m_places.assign(std::size_t(m_types.size()), -1);
    std::size_t values = 0;
    for (std::size_t place = 0; place < m_kept.size(); ++place) {
        m_places[std::size_t(m_kept[place].column)] = int(place);
        values += std::size_t(m_kept[place].width);
    }
    m_rowMost = rowBytes(m_kept.size(), values);
}

// A row of the kept fields of the record, each value given by valueOf(field).
template <class ValueOf>
void TransientLookup::append(quint32 recno, ValueOf valueOf)
{
    const std::size_t at = m_bytes.size();
    if (at / kRowAlign > std::size_t(std::numeric_limits<int>::max()))
        throw std::bad_alloc(); // a row is told by an int
    const std::size_t valuesAt = kRecnoBytes + 2 * m_kept.size();
    m_bytes.resize(at + m_rowMost);
    char* row = m_bytes.data() + at;
    std::memcpy(row, &recno, sizeof recno);
    quint16 end = 0;
    for (std::size_t place = 0; place < m_kept.size(); ++place) {
        const QByteArrayView value = valueOf(m_kept[place]);
        std::memcpy(row + valuesAt + end, value.data(), std::size_t(value.size()));
        end = quint16(end + value.size());
        std::memcpy(row + kRecnoBytes + 2 * place, &end, sizeof end);
    }
    m_bytes.resize(at + rowBytes(m_kept.size(), end));
    ++m_rowCount;
}

// Past the budget: the rows kept so far keep their keys alone, and so do the rows after.
void TransientLookup::keepKeysAlone(const std::vector<int>& keyColumns, const DbfFile& file)
{
    const auto bytes = std::move(m_bytes);
    const auto places = m_places;
    const std::size_t fields = m_kept.size();
    m_bytes = {};
    m_rowCount = 0;
    keep(sortedKeys(keyColumns), file);
    m_keepsAll = false;
    m_bytes.reserve(std::size_t(file.recordCount()) * m_rowMost); // keys are narrow: at their full width
    forEachKeptRow(bytes, fields, [&](std::size_t, const char* row) {
        append(recnoAt(row),
               [&](const Kept& field) { return valueAt(row, fields, places[std::size_t(field.column)]); });
    });
}

void TransientLookup::placeByNumber(int column)
{
    const FieldType type = m_types.at(column).type;
    if (comparedAsText(type) || m_rowCount == 0)
        return;
    const DbfField& field = m_fields.at(column);
    const int place = m_places.at(std::size_t(column));
    const std::size_t fields = m_kept.size();
    std::vector<qint64> numbers;
    numbers.reserve(std::size_t(m_rowCount));
    QByteArray text;
    bool whole = true;
    forEachKeptRow(m_bytes, fields, [&](std::size_t, const char* row) {
        const SqlValue value = sqlValueOf(field, type, valueAt(row, fields, place), m_page, text);
        whole = whole && value.kind == SqlValue::Kind::Integer;
        if (whole)
            numbers.push_back(value.integer);
    });
    if (!whole)
        return;
    const auto bounds = std::minmax_element(numbers.begin(), numbers.end());
    const qint64 least = *bounds.first;
    const auto count = std::size_t(quint64(*bounds.second) - quint64(least)) + 1;
    // Only where it takes no more room than the buckets it saves (a bucket and a place a row,
    // 12 bytes at least): each number no row has costs a place, each placed row its widest room.
    constexpr std::size_t kBucketBytes = 12;
    const std::size_t bucketBytes = kBucketBytes * numbers.size();
    if (count == 0 || count > bucketBytes / sizeof(int))
        return;
    std::vector<int> rows(count, -1);
    auto number = numbers.begin();
    bool unique = true;
    forEachKeptRow(m_bytes, fields, [&](std::size_t at, const char*) {
        int& row = rows[std::size_t(*number++ - least)];
        unique = unique && row < 0;
        row = int(at / kRowAlign);
    });
    if (!unique)
        return;
    const std::size_t stride = m_rowMost;
    if (count * stride > m_bytes.size() + bucketBytes
        || count * stride / kRowAlign > std::size_t(std::numeric_limits<int>::max())) {
        m_placed = {column, least, count, 0, std::move(rows)};
        return;
    }
    std::vector<char, LargeBufferAllocator<char>> placed(count * stride, '\0');
    for (std::size_t at = 0; at < count; ++at) {
        if (rows[at] >= 0) {
            const char* row = rowAt(rows[at]);
            std::memcpy(placed.data() + at * stride, row, rowBytesAt(row, fields));
        }
    }
    m_bytes = std::move(placed);
    m_placed = {column, least, count, stride, {}};
}

// Calls visit(at, row) for every kept row: in row order, or placed, in their numbers' order.
template <class Visit>
void TransientLookup::forEachRow(Visit visit) const
{
    if (m_placed.stride == 0) {
        forEachKeptRow(m_bytes, m_kept.size(), visit);
        return;
    }
    for (std::size_t at = 0; at < m_bytes.size(); at += m_placed.stride) {
        if (recnoAt(m_bytes.data() + at) != 0)
            visit(at, m_bytes.data() + at);
    }
}

const char* TransientLookup::rowAt(int row) const
{
    return m_bytes.data() + std::size_t(row) * kRowAlign;
}

quint32 TransientLookup::recno(int row) const
{
    return recnoAt(rowAt(row));
}

void TransientLookup::prefetch(int row) const
{
    constexpr std::ptrdiff_t kCacheLine = 64;
    const char* at = rowAt(row);
    __builtin_prefetch(at);
    if (m_bytes.data() + m_bytes.size() - at > kCacheLine) // a row's values may run into the next line
        __builtin_prefetch(at + kCacheLine);
}

QByteArrayView TransientLookup::stored(int row, int column) const
{
    return valueAt(rowAt(row), m_kept.size(), m_places.at(std::size_t(column)));
}

bool TransientLookup::wouldKeepAll(const DbfFile& file, const QList<FieldDef>& types,
                                   const std::vector<int>& keyColumns, SqlColumnsUsed used, qint64 budget)
{
    const quint32 count = file.recordCount();
    const quint32 recordLength = file.header().recordLength;
    const quint32 sampled = std::min(count, recordsPerRead(recordLength));
    std::vector<char> block(std::size_t(sampled) * recordLength);
    if (sampled > 0)
        file.readRecords(1, sampled, block.data());
    const std::vector<Kept> kept = keptFields(columnsRead(types.size(), keyColumns, used), file, types);
    return estimatedBytes(kept, block.data(), sampled, recordLength, count) <= budget;
}

const RowBuckets& TransientLookup::bucketsOf(int column, bool byNumber)
{
    std::unique_ptr<RowBuckets>& slot = (byNumber ? m_numberBuckets : m_buckets)[std::size_t(column)];
    if (slot)
        return *slot;
    auto buckets = std::make_unique<RowBuckets>(rowCount());
    const DbfField& field = m_fields.at(column);
    const FieldType type = m_types.at(column).type;
    const ToWindows1251 windows1251(m_page);
    QByteArray text;
    const int place = m_places.at(std::size_t(column));
    forEachRow([&](std::size_t at, const char* row) {
        const QByteArrayView value = valueAt(row, m_kept.size(), place);
        std::optional<quint64> hash;
        if (byNumber) {
            hash = numberKeyHashOfText(trimmedRight(value));
        } else if (type == FieldType::String) {
            windows1251.convert(trimmedRight(value), text);
            hash = textKeyHash(text);
        } else {
            hash = keyHash(type, sqlValueOf(field, type, value, m_page, text));
        }
        if (hash)
            buckets->add(*hash, int(at / kRowAlign));
    });
    buckets->seal();
    slot = std::move(buckets);
    return *slot;
}

std::optional<int> TransientLookup::placedRow(const SqlValue& value) const
{
    const std::optional<qint64> number = wholeNumberOf(value);
    if (!number || *number < m_placed.least)
        return std::nullopt;
    // Unsigned, so that a number far from the least does not overflow.
    const quint64 place = quint64(*number) - quint64(m_placed.least);
    if (place >= m_placed.count)
        return std::nullopt;
    if (m_placed.stride == 0)
        return m_placed.rows[place] >= 0 ? std::optional(m_placed.rows[place]) : std::nullopt;
    const std::size_t at = place * m_placed.stride;
    return recnoAt(m_bytes.data() + at) != 0 ? std::optional(int(at / kRowAlign)) : std::nullopt;
}

std::span<const int> TransientLookup::rowsMatching(int column, const SqlValue& value, std::vector<int>& merged)
{
    Q_ASSERT(keeps(column));
    if (column == m_placed.column) {
        merged.clear();
        if (const std::optional<int> row = placedRow(value))
            merged.push_back(*row);
        return merged;
    }
    return vorn::rowsMatching(m_types.at(column).type, value,
                              [&](bool byNumber) -> const RowBuckets& { return bucketsOf(column, byNumber); },
                              merged);
}

} // namespace vorn::dbfsql

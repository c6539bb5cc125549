#include "platform/sql/TransientLookup.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace vorn::dbfsql {
namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

// Bytes of a stored record copied into a kept row: neighbouring fields go in one copy.
struct Run {
    int from = 0;
    int to = 0;
    int width = 0;
};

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

} // namespace

TransientLookup::TransientLookup(const DbfFile& file, const QList<FieldDef>& types,
                                 const std::vector<int>& keyColumns, SqlColumnsUsed used, qint64 budget)
    : m_types(types)
    , m_page(file.codepage())
    , m_kept(file.fields())
    , m_buckets(std::size_t(types.size()))
    , m_numberBuckets(std::size_t(types.size()))
{
    const auto isKey = [&](int column) {
        return std::find(keyColumns.begin(), keyColumns.end(), column) != keyColumns.end();
    };
    m_keepsAll = wouldKeepAll(file, keyColumns, used, budget);

    std::vector<Run> runs;
    int length = 0;
    for (int i = 0; i < m_kept.size(); ++i) {
        DbfField& field = m_kept[i];
        if (!(m_keepsAll && used.has(i)) && !isKey(i)) {
            field.width = 0;
            continue;
        }
        if (!runs.empty() && runs.back().from + runs.back().width == field.offset)
            runs.back().width += field.width;
        else
            runs.push_back({field.offset, length, field.width});
        field.offset = length;
        length += field.width;
    }
    m_rows.length = quint32(length);

    const quint32 count = file.recordCount();
    const quint32 recordLength = file.header().recordLength;
    const quint32 perRead = quint32(std::max<std::size_t>(1, kBlockBytes / recordLength));
    m_rows.bytes.resize(std::size_t(count) * std::size_t(length));
    m_recnos.reserve(count);
    std::vector<char> block;
    char* to = m_rows.bytes.data();
    for (quint64 first = 1; first <= count; first += perRead) {
        const quint32 n = quint32(std::min<quint64>(perRead, count - first + 1));
        block.resize(std::size_t(n) * recordLength);
        file.readRecords(quint32(first), n, block.data());
        for (quint32 i = 0; i < n; ++i) {
            const char* record = block.data() + std::size_t(i) * recordLength;
            if (record[0] == '*')
                continue;
            m_recnos.push_back(quint32(first + i));
            for (const Run& run : runs)
                std::memcpy(to + run.to, record + run.from, std::size_t(run.width));
            to += length;
        }
    }
    m_rows.count = int(m_recnos.size());
    m_rows.bytes.resize(std::size_t(m_rows.count) * std::size_t(length));
    m_rows.bytes.shrink_to_fit();
}

TransientLookup::~TransientLookup() = default;

bool TransientLookup::wouldKeepAll(const DbfFile& file, const std::vector<int>& keyColumns, SqlColumnsUsed used,
                                   qint64 budget)
{
    qint64 usedWidth = 0;
    for (int i = 0; i < file.fields().size(); ++i)
        if (used.has(i) || std::find(keyColumns.begin(), keyColumns.end(), i) != keyColumns.end())
            usedWidth += file.fields().at(i).width;
    return qint64(file.recordCount()) * usedWidth <= budget;
}

const RowBuckets& TransientLookup::bucketsOf(int column, bool byNumber)
{
    std::unique_ptr<RowBuckets>& slot = (byNumber ? m_numberBuckets : m_buckets)[std::size_t(column)];
    if (slot)
        return *slot;
    auto buckets = std::make_unique<RowBuckets>(m_rows.count);
    const DbfField& field = m_kept.at(column);
    const FieldType type = m_types.at(column).type;
    const ToWindows1251 windows1251(m_page);
    QByteArray text;
    for (int row = 0; row < m_rows.count; ++row) {
        const QByteArrayView stored = m_rows.field(row, field);
        std::optional<quint64> hash;
        if (byNumber) {
            hash = numberKeyHashOfText(trimmedRight(stored));
        } else if (type == FieldType::String) {
            windows1251.convert(trimmedRight(stored), text);
            hash = textKeyHash(text);
        } else {
            hash = keyHash(type, sqlValueOf(field, type, stored, m_page, text));
        }
        if (hash)
            buckets->add(*hash, row);
    }
    buckets->seal();
    slot = std::move(buckets);
    return *slot;
}

std::span<const int> TransientLookup::rowsMatching(int column, const SqlValue& value, std::vector<int>& merged)
{
    Q_ASSERT(m_kept.at(column).width > 0);
    const FieldType type = m_types.at(column).type;
    const std::optional<quint64> hash = keyHash(type, value);
    if (!hash)
        return {};
    const std::span<const int> rows = bucketsOf(column, false).rows(*hash);
    if (!value.isNumber() || !comparedAsText(type))
        return rows;
    // A number met by a text field: also the texts that read as that number.
    const std::span<const int> byNumber = bucketsOf(column, true).rows(*numberKeyHash(value));
    if (byNumber.empty())
        return rows;
    merged.clear();
    std::set_union(rows.begin(), rows.end(), byNumber.begin(), byNumber.end(), std::back_inserter(merged));
    return merged;
}

} // namespace vorn::dbfsql

#include "platform/sql/TableSnapshot.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <string>

namespace vorn {
namespace {

// Texts keyed as a numeric field keys them: by the number they read as.
constexpr FieldType kByNumber = FieldType::Float;

} // namespace

bool comparedAsText(FieldType type)
{
    return type == FieldType::String || type == FieldType::Date || type == FieldType::Memo;
}

struct TableSnapshot::Column {
    struct Cell {
        SqlValue::Kind kind = SqlValue::Kind::Null;
        quint32 length = 0;
        union {
            qint64 integer;
            double real;
            quint64 offset;
        };
    };

    std::vector<Cell> cells;
    std::string text; // the texts of the cells, one after another
};

void TableSnapshot::ColumnFill::addNull()
{
    m_column.cells.emplace_back();
}

void TableSnapshot::ColumnFill::addInteger(qint64 value)
{
    Column::Cell& cell = m_column.cells.emplace_back();
    cell.kind = SqlValue::Kind::Integer;
    cell.integer = value;
}

void TableSnapshot::ColumnFill::addReal(double value)
{
    Column::Cell& cell = m_column.cells.emplace_back();
    cell.kind = SqlValue::Kind::Real;
    cell.real = value;
}

void TableSnapshot::ColumnFill::addText(QByteArrayView utf8)
{
    char* to = beginText(utf8.size());
    std::copy(utf8.begin(), utf8.end(), to);
    endText(utf8.size());
}

char* TableSnapshot::ColumnFill::beginText(qsizetype capacity)
{
    m_textStart = static_cast<qsizetype>(m_column.text.size());
    m_column.text.resize(static_cast<std::size_t>(m_textStart + capacity));
    return m_column.text.data() + m_textStart;
}

void TableSnapshot::ColumnFill::endText(qsizetype length)
{
    Q_ASSERT(m_textStart + length <= static_cast<qsizetype>(m_column.text.size()));
    m_column.text.resize(static_cast<std::size_t>(m_textStart + length));
    Column::Cell& cell = m_column.cells.emplace_back();
    cell.kind = SqlValue::Kind::Text;
    cell.length = static_cast<quint32>(length);
    cell.offset = static_cast<quint64>(m_textStart);
}

TableSnapshot::TableSnapshot(QList<FieldDef> fields, int rowCount, ColumnReader reader)
    : m_fields(std::move(fields))
    , m_rowCount(rowCount)
    , m_reader(std::move(reader))
    , m_unread(static_cast<int>(m_fields.size()))
{
    m_columns.resize(m_fields.size());
    m_lookups.resize(m_fields.size());
    m_numberLookups.resize(m_fields.size());
}

TableSnapshot::~TableSnapshot() = default;

const TableSnapshot::Column& TableSnapshot::columnAt(int column) const
{
    std::unique_ptr<Column>& slot = m_columns[static_cast<std::size_t>(column)];
    if (!slot) {
        auto read = std::make_unique<Column>();
        read->cells.reserve(static_cast<std::size_t>(m_rowCount));
        ColumnFill fill(*read);
        m_reader(column, fill);
        Q_ASSERT(read->cells.size() == static_cast<std::size_t>(m_rowCount));
        slot = std::move(read);
        if (--m_unread == 0)
            m_reader = nullptr; // what it read from goes with it
    }
    return *slot;
}

SqlValue TableSnapshot::value(int row, int column) const
{
    const Column& values = columnAt(column);
    const Column::Cell& cell = values.cells[static_cast<std::size_t>(row)];
    switch (cell.kind) {
    case SqlValue::Kind::Integer:
        return {cell.kind, cell.integer, 0, {}};
    case SqlValue::Kind::Real:
        return {cell.kind, 0, cell.real, {}};
    case SqlValue::Kind::Text:
        return {cell.kind, 0, 0, QByteArrayView(values.text.data() + cell.offset, cell.length)};
    case SqlValue::Kind::Null:
        break;
    }
    return {};
}

bool TableSnapshot::comparesAsText(int column) const
{
    return comparedAsText(m_fields.at(column).type);
}

// A value as a lookup holds it: whole numbers (those of reals too, below 2^53, where every
// one is exact), other reals by their bits, texts by their bytes.
struct TableSnapshot::LookupKey {
    enum class Kind : quint8 { Integer, Real, Text };
    Kind kind = Kind::Integer;
    qint64 number = 0;
    QByteArray text;

    static LookupKey ofNumber(double x)
    {
        constexpr double kExact = 9007199254740992.0; // 2^53
        if (std::trunc(x) == x && std::fabs(x) < kExact)
            return {Kind::Integer, static_cast<qint64>(x), {}};
        return {Kind::Real, std::bit_cast<qint64>(x), {}};
    }

    friend bool operator<(const LookupKey& a, const LookupKey& b)
    {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.number != b.number)
            return a.number < b.number;
        return a.text < b.text;
    }
};

// The rows of every key of one column, sorted by key and, within a key, by row; one
// allocation for all, however many keys.
class TableSnapshot::Lookup {
public:
    void add(LookupKey key, int row) { m_entries.push_back({std::move(key), row}); }

    void seal()
    {
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.key < b.key || (!(b.key < a.key) && a.row < b.row);
        });
        m_rows.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            m_rows.push_back(entry.row);
    }

    std::span<const int> rows(const LookupKey& key) const
    {
        const auto [from, to] = std::equal_range(m_entries.begin(), m_entries.end(), key, ByKey{});
        return std::span<const int>(m_rows).subspan(static_cast<std::size_t>(from - m_entries.begin()),
                                                    static_cast<std::size_t>(to - from));
    }

private:
    struct Entry {
        LookupKey key;
        int row = 0;
    };
    struct ByKey {
        bool operator()(const Entry& e, const LookupKey& k) const { return e.key < k; }
        bool operator()(const LookupKey& k, const Entry& e) const { return k < e.key; }
    };
    std::vector<Entry> m_entries;
    std::vector<int> m_rows; // in the entries' order
};

// Equal keys for every pair of values SQL takes as equal in a field of that type: texts
// compare in the ANSI collation (Windows-1251 bytes, trailing blanks ignored), numeric fields
// take a text that reads as a number by its value.
std::optional<TableSnapshot::LookupKey> TableSnapshot::lookupKey(FieldType type, const SqlValue& value)
{
    switch (value.kind) {
    case SqlValue::Kind::Null:
        return std::nullopt;
    case SqlValue::Kind::Integer:
        if (comparedAsText(type))
            return LookupKey{LookupKey::Kind::Text, 0, value.text.toByteArray()};
        return LookupKey{LookupKey::Kind::Integer, value.integer, {}};
    case SqlValue::Kind::Real:
        if (comparedAsText(type))
            return LookupKey{LookupKey::Kind::Text, 0, value.text.toByteArray()};
        return LookupKey::ofNumber(value.real);
    case SqlValue::Kind::Text:
        break;
    }
    if (comparedAsText(type)) {
        QByteArray bytes = encode(QString::fromUtf8(value.text), Codepage::Cp1251);
        while (bytes.endsWith(' '))
            bytes.chop(1);
        return LookupKey{LookupKey::Kind::Text, 0, std::move(bytes)};
    }
    bool ok = false;
    const double x = QByteArray(value.text.data(), value.text.size()).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return LookupKey::ofNumber(x);
}

std::span<const int> TableSnapshot::rowsWithKey(std::unique_ptr<Lookup>& lookup, int column, FieldType keyType,
                                                const LookupKey& key) const
{
    if (!lookup) {
        auto built = std::make_unique<Lookup>();
        for (int row = 0; row < rowCount(); ++row) {
            if (std::optional<LookupKey> k = lookupKey(keyType, this->value(row, column)))
                built->add(std::move(*k), row);
        }
        built->seal();
        lookup = std::move(built);
    }
    return lookup->rows(key);
}

std::span<const int> TableSnapshot::rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const
{
    const FieldType type = m_fields.at(column).type;
    const std::optional<LookupKey> key = lookupKey(type, value);
    if (!key)
        return {};
    const std::span<const int> rows = rowsWithKey(m_lookups[column], column, type, *key);
    if (!value.isNumber() || !comparesAsText(column))
        return rows;
    const std::span<const int> byNumber =
        rowsWithKey(m_numberLookups[column], column, kByNumber, *lookupKey(kByNumber, value));
    if (byNumber.empty())
        return rows;
    merged.clear();
    std::set_union(rows.begin(), rows.end(), byNumber.begin(), byNumber.end(), std::back_inserter(merged));
    return merged;
}

} // namespace vorn

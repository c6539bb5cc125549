#include "platform/sql/TableSnapshot.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <iterator>
#include <memory>
#include <type_traits>

namespace vorn {
namespace {

// Texts keyed as a numeric field keys them: by the number they read as.
constexpr FieldType kByNumber = FieldType::Float;

} // namespace

bool comparedAsText(FieldType type)
{
    return type == FieldType::String || type == FieldType::Date || type == FieldType::Memo;
}

namespace {

// Texts that stay where they were written: blocks that are never moved or grown.
class TextBlocks {
public:
    // Room for up to `capacity` bytes; what end() does not take is used by the next text.
    char* begin(qsizetype capacity)
    {
        if (m_free < capacity) {
            const qsizetype size = std::max(kBlock, capacity);
            m_blocks.emplace_back(new char[static_cast<std::size_t>(size)]);
            m_next = m_blocks.back().get();
            m_free = size;
        }
        return m_next;
    }

    void end(qsizetype length)
    {
        Q_ASSERT(length <= m_free);
        m_next += length;
        m_free -= length;
    }

    QByteArrayView copy(QByteArrayView bytes)
    {
        char* to = begin(bytes.size());
        std::copy(bytes.begin(), bytes.end(), to);
        end(bytes.size());
        return QByteArrayView(to, bytes.size());
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    qsizetype m_free = 0;
};

} // namespace

// All zero bytes: a cell not read yet.
struct TableSnapshot::Cell {
    enum class State : quint8 { Unread, Null, Integer, Real, Text };
    State state;
    quint32 length;
    union {
        qint64 integer;
        double real;
        const char* text;
    };
};

struct TableSnapshot::Column {
    Column(Cell* first, int rows)
        : cells(first)
    {
        static_assert(std::is_trivial_v<Cell>, "a column's cells are blanked at once");
        std::memset(first, 0, std::size_t(rows) * sizeof(Cell));
    }

    Cell* cells; // the column's cells within the snapshot's
    TextBlocks texts;
};

void TableSnapshot::CellFill::setNull()
{
    m_column.cells[m_row].state = Cell::State::Null;
}

void TableSnapshot::CellFill::setInteger(qint64 value)
{
    Cell& cell = m_column.cells[m_row];
    cell.integer = value;
    cell.state = Cell::State::Integer;
}

void TableSnapshot::CellFill::setReal(double value)
{
    Cell& cell = m_column.cells[m_row];
    cell.real = value;
    cell.state = Cell::State::Real;
}

void TableSnapshot::CellFill::setText(QByteArrayView utf8)
{
    char* to = beginText(utf8.size());
    std::copy(utf8.begin(), utf8.end(), to);
    endText(utf8.size());
}

char* TableSnapshot::CellFill::beginText(qsizetype capacity)
{
    m_text = m_column.texts.begin(capacity);
    return m_text;
}

void TableSnapshot::CellFill::endText(qsizetype length)
{
    m_column.texts.end(length);
    Cell& cell = m_column.cells[m_row];
    cell.text = m_text;
    cell.length = static_cast<quint32>(length);
    cell.state = Cell::State::Text;
}

TableSnapshot::TableSnapshot(QList<FieldDef> fields, int rowCount, CellReader reader)
    : m_fields(std::move(fields))
    , m_rowCount(rowCount)
    , m_reader(std::move(reader))
    , m_unread(qint64(rowCount) * m_fields.size())
    , m_cells(static_cast<std::size_t>(m_unread))
{
    m_columns.resize(m_fields.size());
    m_lookups.resize(m_fields.size());
    m_numberLookups.resize(m_fields.size());
    if (m_unread == 0)
        m_reader = nullptr;
}

TableSnapshot::~TableSnapshot() = default;

TableSnapshot::Column& TableSnapshot::columnAt(int column) const
{
    std::unique_ptr<Column>& slot = m_columns[static_cast<std::size_t>(column)];
    if (!slot)
        slot = std::make_unique<Column>(m_cells.data() + std::size_t(m_columnsPlaced++) * m_rowCount, m_rowCount);
    return *slot;
}

SqlValue TableSnapshot::value(int row, int column) const
{
    Column& values = columnAt(column);
    const Cell& cell = values.cells[row];
    if (cell.state == Cell::State::Unread) {
        CellFill fill(values, row);
        m_reader(column, row, fill);
        Q_ASSERT(cell.state != Cell::State::Unread);
        if (--m_unread == 0)
            m_reader = nullptr; // what it read from goes with it
    }
    switch (cell.state) {
    case Cell::State::Integer:
        return {SqlValue::Kind::Integer, cell.integer, 0, {}};
    case Cell::State::Real:
        return {SqlValue::Kind::Real, 0, cell.real, {}};
    case Cell::State::Text:
        return {SqlValue::Kind::Text, 0, 0, QByteArrayView(cell.text, cell.length)};
    case Cell::State::Null:
    case Cell::State::Unread:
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
    QByteArrayView text;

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

// The rows of every key of one column, sorted by key and, within a key, by row; the texts of
// the keys are its own.
class TableSnapshot::Lookup {
public:
    explicit Lookup(int rows) { m_entries.reserve(static_cast<std::size_t>(rows)); }

    void add(LookupKey key, int row)
    {
        if (key.kind == LookupKey::Kind::Text)
            key.text = m_texts.copy(key.text);
        m_entries.push_back({key, row});
    }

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
    TextBlocks m_texts;
};

// Equal keys for every pair of values SQL takes as equal in a field of that type: texts
// compare in the ANSI collation (Windows-1251 bytes, trailing blanks ignored), numeric fields
// take a text that reads as a number by its value. A key's text is kept in `text`.
std::optional<TableSnapshot::LookupKey> TableSnapshot::lookupKey(FieldType type, const SqlValue& value, QByteArray& text)
{
    switch (value.kind) {
    case SqlValue::Kind::Null:
        return std::nullopt;
    case SqlValue::Kind::Integer:
        if (comparedAsText(type))
            return LookupKey{LookupKey::Kind::Text, 0, value.text};
        return LookupKey{LookupKey::Kind::Integer, value.integer, {}};
    case SqlValue::Kind::Real:
        if (comparedAsText(type))
            return LookupKey{LookupKey::Kind::Text, 0, value.text};
        return LookupKey::ofNumber(value.real);
    case SqlValue::Kind::Text:
        break;
    }
    if (comparedAsText(type)) {
        text = encode(QString::fromUtf8(value.text), Codepage::Cp1251);
        while (text.endsWith(' '))
            text.chop(1);
        return LookupKey{LookupKey::Kind::Text, 0, text};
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
        auto built = std::make_unique<Lookup>(rowCount());
        QByteArray text;
        for (int row = 0; row < rowCount(); ++row) {
            if (const std::optional<LookupKey> k = lookupKey(keyType, this->value(row, column), text))
                built->add(*k, row);
        }
        built->seal();
        lookup = std::move(built);
    }
    return lookup->rows(key);
}

std::span<const int> TableSnapshot::rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const
{
    const FieldType type = m_fields.at(column).type;
    QByteArray text;
    const std::optional<LookupKey> key = lookupKey(type, value, text);
    if (!key)
        return {};
    const std::span<const int> rows = rowsWithKey(m_lookups[column], column, type, *key);
    if (!value.isNumber() || !comparesAsText(column))
        return rows;
    QByteArray numberText;
    const std::span<const int> byNumber =
        rowsWithKey(m_numberLookups[column], column, kByNumber, *lookupKey(kByNumber, value, numberText));
    if (byNumber.empty())
        return rows;
    merged.clear();
    std::set_union(rows.begin(), rows.end(), byNumber.begin(), byNumber.end(), std::back_inserter(merged));
    return merged;
}

} // namespace vorn

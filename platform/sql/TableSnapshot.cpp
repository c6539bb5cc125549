#include "platform/sql/TableSnapshot.h"

#include "platform/sql/RowBuckets.h"

#include <algorithm>
#include <cstring>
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

void TableSnapshot::CellFill::set(const SqlValue& value)
{
    Cell& cell = m_column.cells[m_row];
    switch (value.kind) {
    case SqlValue::Kind::Null:
        cell.state = Cell::State::Null;
        break;
    case SqlValue::Kind::Integer:
        cell.integer = value.integer;
        cell.state = Cell::State::Integer;
        break;
    case SqlValue::Kind::Real:
        cell.real = value.real;
        cell.state = Cell::State::Real;
        break;
    case SqlValue::Kind::Text: {
        char* to = beginText(value.text.size());
        std::copy(value.text.begin(), value.text.end(), to);
        endText(value.text.size());
        break;
    }
    }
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
    m_buckets.resize(m_fields.size());
    m_numberBuckets.resize(m_fields.size());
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

const RowBuckets& TableSnapshot::bucketsOf(std::unique_ptr<RowBuckets>& slot, int column, FieldType keyType) const
{
    if (!slot) {
        auto buckets = std::make_unique<RowBuckets>(rowCount());
        for (int row = 0; row < rowCount(); ++row) {
            if (const std::optional<quint64> hash = keyHash(keyType, this->value(row, column)))
                buckets->add(*hash, row);
        }
        buckets->seal();
        slot = std::move(buckets);
    }
    return *slot;
}

std::span<const int> TableSnapshot::rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const
{
    const FieldType type = m_fields.at(column).type;
    return vorn::rowsMatching(
        type, value,
        [&](bool byNumber) -> const RowBuckets& {
            return byNumber ? bucketsOf(m_numberBuckets[column], column, kByNumber)
                            : bucketsOf(m_buckets[column], column, type);
        },
        merged);
}

} // namespace vorn

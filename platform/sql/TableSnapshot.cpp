#include "platform/sql/TableSnapshot.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vorn {
namespace {

const std::vector<int>& noRows()
{
    static const std::vector<int> none;
    return none;
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Date || type == FieldType::Memo;
}

// Texts keyed as a numeric field keys them: by the number they read as.
constexpr FieldType kByNumber = FieldType::Float;

QByteArray numberKey(double x)
{
    constexpr double kExact = 9007199254740992.0; // 2^53: every integer below is exact
    if (std::trunc(x) == x && std::fabs(x) < kExact)
        return 'i' + QByteArray::number(static_cast<qint64>(x));
    return 'r' + QByteArray::number(x, 'g', 17);
}

} // namespace

TableSnapshot::TableSnapshot(QList<FieldDef> fields)
    : m_fields(std::move(fields))
    , m_columns(m_fields.size())
{
    m_lookups.resize(m_fields.size());
    m_numberLookups.resize(m_fields.size());
}

void TableSnapshot::reserve(qsizetype rows)
{
    m_cells.reserve(rows * m_columns);
}

void TableSnapshot::beginRow()
{
    Q_ASSERT(m_cells.size() % std::max<qsizetype>(m_columns, 1) == 0);
}

void TableSnapshot::addNull()
{
    m_cells.push_back(Cell{});
}

void TableSnapshot::addInteger(qint64 value)
{
    Cell cell{};
    cell.kind = SqlValue::Kind::Integer;
    cell.integer = value;
    m_cells.push_back(cell);
}

void TableSnapshot::addReal(double value)
{
    Cell cell{};
    cell.kind = SqlValue::Kind::Real;
    cell.real = value;
    m_cells.push_back(cell);
}

void TableSnapshot::addText(QByteArrayView utf8)
{
    Cell cell{};
    cell.kind = SqlValue::Kind::Text;
    cell.length = static_cast<quint32>(utf8.size());
    cell.offset = static_cast<quint64>(m_text.size());
    m_text.append(utf8);
    m_cells.push_back(cell);
}

SqlValue TableSnapshot::value(int row, int column) const
{
    const Cell& cell = m_cells[static_cast<size_t>(row) * m_columns + column];
    switch (cell.kind) {
    case SqlValue::Kind::Integer:
        return {cell.kind, cell.integer, 0, {}};
    case SqlValue::Kind::Real:
        return {cell.kind, 0, cell.real, {}};
    case SqlValue::Kind::Text:
        return {cell.kind, 0, 0, QByteArrayView(m_text.constData() + cell.offset, cell.length)};
    case SqlValue::Kind::Null:
        break;
    }
    return {};
}

bool TableSnapshot::comparesAsText(int column) const
{
    return isTextType(m_fields.at(column).type);
}

// Equal keys for every pair of values SQL takes as equal in a field of that type: texts
// compare in the ANSI collation (Windows-1251 bytes, trailing blanks ignored), numeric fields
// take a text that reads as a number by its value.
std::optional<QByteArray> TableSnapshot::lookupKey(FieldType type, const SqlValue& value)
{
    switch (value.kind) {
    case SqlValue::Kind::Null:
        return std::nullopt;
    case SqlValue::Kind::Integer:
        if (isTextType(type))
            return 't' + value.text.toByteArray();
        return 'i' + QByteArray::number(value.integer);
    case SqlValue::Kind::Real:
        if (isTextType(type))
            return 't' + value.text.toByteArray();
        return numberKey(value.real);
    case SqlValue::Kind::Text:
        break;
    }
    if (isTextType(type)) {
        QByteArray bytes = encode(QString::fromUtf8(value.text), Codepage::Cp1251);
        while (bytes.endsWith(' '))
            bytes.chop(1);
        return 't' + bytes;
    }
    bool ok = false;
    const double x = QByteArray(value.text.data(), value.text.size()).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return numberKey(x);
}

const std::vector<int>& TableSnapshot::rowsWithKey(std::unique_ptr<Lookup>& lookup, int column, FieldType keyType,
                                                   const QByteArray& key) const
{
    if (!lookup) {
        lookup = std::make_unique<Lookup>();
        for (int row = 0; row < rowCount(); ++row) {
            if (const std::optional<QByteArray> k = lookupKey(keyType, this->value(row, column)))
                (*lookup)[*k].push_back(row);
        }
    }
    const auto it = lookup->constFind(key);
    return it == lookup->cend() ? noRows() : *it;
}

const std::vector<int>& TableSnapshot::rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const
{
    const FieldType type = m_fields.at(column).type;
    const std::optional<QByteArray> key = lookupKey(type, value);
    if (!key)
        return noRows();
    const std::vector<int>& rows = rowsWithKey(m_lookups[column], column, type, *key);
    if (!value.isNumber() || !comparesAsText(column))
        return rows;
    const std::vector<int>& byNumber =
        rowsWithKey(m_numberLookups[column], column, kByNumber, *lookupKey(kByNumber, value));
    if (byNumber.empty())
        return rows;
    merged.clear();
    std::set_union(rows.begin(), rows.end(), byNumber.begin(), byNumber.end(), std::back_inserter(merged));
    return merged;
}

} // namespace vorn

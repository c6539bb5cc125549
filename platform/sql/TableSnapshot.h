#pragma once

#include "platform/data/Dataset.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// One value as SQL sees it. Texts are UTF-8 without trailing blanks.
struct SqlValue {
    enum class Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text;
};

// The live rows of one table at one moment, converted once into the values SQL reads:
// shared by every statement that reads the table until the table changes.
class TableSnapshot {
public:
    explicit TableSnapshot(QList<FieldDef> fields);

    // Filling: a row is begun, then every field gets one value in field order.
    void reserve(qsizetype rows);
    void beginRow();
    void addNull();
    void addInteger(qint64 value);
    void addReal(double value);
    void addText(QByteArrayView utf8);

    const QList<FieldDef>& fields() const { return m_fields; }
    int columnCount() const { return static_cast<int>(m_fields.size()); }
    int rowCount() const { return m_columns == 0 ? 0 : static_cast<int>(m_cells.size() / m_columns); }
    SqlValue value(int row, int column) const;

    // The rows whose field may equal the value under SQL's comparison: every row that does
    // is among them (a few more may be). The lookup is built on first use per field.
    const std::vector<int>& rowsMatching(int column, const SqlValue& value) const;

private:
    struct Cell {
        SqlValue::Kind kind = SqlValue::Kind::Null;
        quint32 length = 0;
        union {
            qint64 integer;
            double real;
            quint64 offset;
        };
    };

    using Lookup = QHash<QByteArray, std::vector<int>>;
    static std::optional<QByteArray> lookupKey(FieldType type, const SqlValue& value);

    QList<FieldDef> m_fields;
    qsizetype m_columns = 0;
    std::vector<Cell> m_cells;
    QByteArray m_text;
    mutable std::vector<std::unique_ptr<Lookup>> m_lookups;
};

} // namespace vorn

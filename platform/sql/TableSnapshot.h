#pragma once

#include "platform/data/Dataset.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// One value as SQL sees it. Texts are UTF-8 without trailing blanks. A number looked up in
// a text field also carries its text as SQLite writes it (1.0 as "1.0").
struct SqlValue {
    enum class Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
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
    // Texts, dates and memos: SQL compares them as text.
    bool comparesAsText(int column) const;

    // The rows whose field may equal the value under SQL's comparison: every row that does
    // is among them (a few more may be), in row order. The lookup is built on first use per
    // field. A number in a text field is matched both ways SQLite compares it: as its text
    // against the field (a literal) and by value against texts that read as numbers (a
    // numeric column); the rows of both may be gathered in `merged`.
    const std::vector<int>& rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const;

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
    const std::vector<int>& rowsWithKey(std::unique_ptr<Lookup>& lookup, int column, FieldType keyType,
                                        const QByteArray& key) const;

    QList<FieldDef> m_fields;
    qsizetype m_columns = 0;
    std::vector<Cell> m_cells;
    QByteArray m_text;
    mutable std::vector<std::unique_ptr<Lookup>> m_lookups;
    mutable std::vector<std::unique_ptr<Lookup>> m_numberLookups; // texts that read as numbers
};

} // namespace vorn

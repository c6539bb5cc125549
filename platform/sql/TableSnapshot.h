#pragma once

#include "platform/data/Dataset.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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

// Texts, dates and memos: SQL compares their values as text.
bool comparedAsText(FieldType type);

// The live rows of one table at one moment, converted into the values SQL reads a column at
// a time, when a statement first reads that column: a statement pays for the columns it names,
// not for the whole record. Shared by every statement that reads the table until the table
// changes. Not thread-safe: the statements of the process run on one thread.
class TableSnapshot {
    struct Column;

public:
    // Takes one column's values, every row's in row order.
    class ColumnFill {
    public:
        void addNull();
        void addInteger(qint64 value);
        void addReal(double value);
        // The text is copied.
        void addText(QByteArrayView utf8);
        // Room for a text of up to `capacity` bytes, written in place and then finished with
        // its real length; no other value may come in between.
        char* beginText(qsizetype capacity);
        void endText(qsizetype length);

    private:
        friend class TableSnapshot;
        explicit ColumnFill(Column& column) : m_column(column) {}
        Column& m_column;
        qsizetype m_textStart = 0;
    };

    // Fills a column: called once per column, with its values at the moment the snapshot was
    // taken. It may throw; the column is then read again on the next request.
    using ColumnReader = std::function<void(int column, ColumnFill& fill)>;

    TableSnapshot(QList<FieldDef> fields, int rowCount, ColumnReader reader);
    ~TableSnapshot();

    const QList<FieldDef>& fields() const { return m_fields; }
    int columnCount() const { return static_cast<int>(m_fields.size()); }
    int rowCount() const { return m_rowCount; }
    // A text stays where it is for the snapshot's life, whatever columns are read later.
    SqlValue value(int row, int column) const;
    // Texts, dates and memos: SQL compares them as text.
    bool comparesAsText(int column) const;

    // The rows whose field may equal the value under SQL's comparison: every row that does
    // is among them (a few more may be), in row order. The lookup is built on first use per
    // field. A number in a text field is matched both ways SQLite compares it: as its text
    // against the field (a literal) and by value against texts that read as numbers (a
    // numeric column); the rows of both may be gathered in `merged`.
    std::span<const int> rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const;

private:
    struct LookupKey;
    class Lookup;
    static std::optional<LookupKey> lookupKey(FieldType type, const SqlValue& value);
    std::span<const int> rowsWithKey(std::unique_ptr<Lookup>& lookup, int column, FieldType keyType,
                                     const LookupKey& key) const;
    const Column& columnAt(int column) const;

    QList<FieldDef> m_fields;
    int m_rowCount = 0;
    mutable ColumnReader m_reader; // dropped once every column is read
    mutable int m_unread = 0;
    mutable std::vector<std::unique_ptr<Column>> m_columns; // null until read
    mutable std::vector<std::unique_ptr<Lookup>> m_lookups;
    mutable std::vector<std::unique_ptr<Lookup>> m_numberLookups; // texts that read as numbers
};

} // namespace vorn

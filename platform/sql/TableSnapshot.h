#pragma once

#include "platform/data/Dataset.h"
#include "platform/dbf/LargeBuffer.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vorn {

class RowBuckets;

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

// The live rows of one table at one moment, converted into the values SQL reads a cell at a
// time, when a statement first reads that cell: a statement pays for the rows and columns it
// reads, not for the whole table. Shared by every statement that reads the table until the
// table changes. Not thread-safe: the statements of the process run on one thread.
class TableSnapshot {
    struct Column;
    struct Cell;

public:
    // Takes the value of one cell.
    class CellFill {
    public:
        // A text is copied.
        void set(const SqlValue& value);
        // Room for a text of up to `capacity` bytes, written in place and then finished with
        // its real length.
        char* beginText(qsizetype capacity);
        void endText(qsizetype length);

    private:
        friend class TableSnapshot;
        CellFill(Column& column, int row) : m_column(column), m_row(row) {}
        Column& m_column;
        int m_row;
        char* m_text = nullptr;
    };

    // Reads a cell: called once per cell, with its value at the moment the snapshot was taken.
    // It may throw; the cell is then read again on the next request.
    using CellReader = std::function<void(int column, int row, CellFill& fill)>;

    TableSnapshot(QList<FieldDef> fields, int rowCount, CellReader reader);
    ~TableSnapshot();

    const QList<FieldDef>& fields() const { return m_fields; }
    int columnCount() const { return static_cast<int>(m_fields.size()); }
    int rowCount() const { return m_rowCount; }
    // A text stays where it is for the snapshot's life, whatever cells are read later.
    SqlValue value(int row, int column) const;

    // The rows whose field may equal the value under SQL's comparison: every row that does
    // is among them (a few more may be), in row order. The buckets of a field's rows are
    // built on first use. A number in a text field is matched both ways SQLite compares it:
    // as its text against the field (a literal) and by value against texts that read as
    // numbers (a numeric column); the rows of both may be gathered in `merged`.
    std::span<const int> rowsMatching(int column, const SqlValue& value, std::vector<int>& merged) const;

private:
    const RowBuckets& bucketsOf(std::unique_ptr<RowBuckets>& slot, int column, FieldType keyType) const;
    Column& columnAt(int column) const;

    QList<FieldDef> m_fields;
    int m_rowCount = 0;
    mutable CellReader m_reader; // dropped once every cell is read
    mutable qint64 m_unread = 0;
    // Room for every column's cells, each column's rows together; a column takes the next
    // room and blanks it when a statement first reads it, so that the memory touched is that
    // of the columns read.
    mutable std::vector<Cell, LargeBufferAllocator<Cell>> m_cells;
    mutable int m_columnsPlaced = 0;
    mutable std::vector<std::unique_ptr<Column>> m_columns; // null until a cell is read
    mutable std::vector<std::unique_ptr<RowBuckets>> m_buckets;
    mutable std::vector<std::unique_ptr<RowBuckets>> m_numberBuckets; // texts that read as numbers
};

} // namespace vorn

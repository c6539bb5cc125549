#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <stdexcept>

namespace vorn {

// The kinds of values a dataset holds; they follow the dBase field types.
enum class FieldType {
    String,  // C: QString without trailing blanks; a blank field is "" and never null
    Integer, // N without decimals: qint64; a blank field is null
    Float,   // N with decimals, F: double; a blank field is null
    Logical, // L: bool
    Date,    // D: QDate; a blank field is an invalid QDate (null)
    Memo,    // M and other foreign types: no value
};

struct FieldDef {
    QString name;      // as the table or the query spells it
    FieldType type = FieldType::String;
    int width = 0;
    int decimals = 0;
    QString qualifier; // the table alias a query column came from ("spis" of spis.family), else empty
};

// A failure of a dataset operation, with a message for the user (Russian, names the table)
// and its kind, which the layers above keep so that a caller can tell a table held by
// another program from a damaged or missing one.
class DatasetError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Missing,  // a table file is not there
        Damaged,  // a file does not hold a valid table
        Locked,   // another program, or another cursor of this one, holds the table
        Io,       // the file system refused a read or a write
        BadValue, // a value does not fit a field or a key
        RowGone,  // the current row was deleted or emptied away by another cursor or program
    };

    explicit DatasetError(const QString& message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}
    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

// The one cursor interface shared by tables, query results and in-memory datasets; grids,
// reports and packet writers read data only through it.
//
// The cursor stands on one visible row or, in an empty or exhausted dataset, on none: eof()
// after next() past the last row, bof() after prior() before the first. Rows hidden by the
// filter or outside the range are not visible and do not count in recordCount().
class Dataset : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Bookmark = qint64;
    using RowFilter = std::function<bool(const Dataset&)>;

    explicit Dataset(QObject* parent = nullptr) : QObject(parent) {}
    ~Dataset() override = default;

    // Structure
    virtual int fieldCount() const = 0;
    virtual FieldDef fieldDef(int index) const = 0;
    // Case-insensitive; "alias.field" selects a qualified query column; with duplicate names
    // the first column wins. -1 when there is none.
    virtual int fieldIndex(const QString& name) const;
    int requireField(const QString& name) const; // throws DatasetError naming the field

    // Cursor
    virtual bool isOpen() const = 0;
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual int recordCount() const = 0; // visible rows
    virtual int recNo() const = 0;       // 1-based position among the visible rows, 0 when none
    // Moves to the visible row at a position as recNo() counts; false, the cursor staying,
    // when there is none. Tables and rows in memory take O(log n); the default walks.
    virtual bool moveToRecNo(int position);
    bool isEmpty() const { return recordCount() == 0; }

    virtual Bookmark bookmark() const = 0;
    virtual bool gotoBookmark(Bookmark mark) = 0; // false when the row is gone or hidden

    // Values of the current row (or of the row being edited)
    QVariant value(int field) const { return fieldValue(field); }
    QVariant value(const QString& field) const { return fieldValue(requireField(field)); }
    QString asString(const QString& field) const;  // dates as dd.MM.yyyy, numbers with "."
    qint64 asInteger(const QString& field) const;  // null and text that is no number give 0
    double asFloat(const QString& field) const;
    bool asBool(const QString& field) const;
    QDate asDate(const QString& field) const;      // invalid when blank

    // Editing; read-only datasets throw DatasetError.
    virtual bool canModify() const { return false; }
    virtual State state() const = 0;
    virtual void append();
    virtual void edit();
    void setValue(int field, const QVariant& v) { setFieldValue(field, v); }
    void setValue(const QString& field, const QVariant& v) { setFieldValue(requireField(field), v); }
    virtual void post();
    virtual void cancel();
    virtual void remove(); // deletes the current row; the cursor moves to the next visible one

    // Row filter: applied while filtered() is on.
    void setFilter(RowFilter filter);
    void setFiltered(bool on);
    bool filtered() const { return m_filtered && m_filter != nullptr; }

    // Ordered access on the active index (a table's tag or an index made on a result).
    // Key values are field values, one per field of the index in order (a table tag builds
    // its key from them through its key expression and refuses a value of the wrong kind
    // with DatasetError::Kind::BadValue). Fewer values than the index has fields stand for
    // every key that begins with theirs, at either end of a range.
    virtual bool findKey(const QVariantList& key);     // exact; false leaves the cursor
    virtual bool findNearest(const QVariantList& key); // first key >= the given one
    virtual void setRange(const QVariantList& low, const QVariantList& high); // inclusive
    virtual void cancelRange();

    // Views (grids) stop following the dataset while someone walks its rows for their own
    // ends, a report say; the signals still go out, so links keep details in step. Holds
    // nest; the last release tells the views to catch up. See ViewHold.
    void holdViews() { ++m_viewHolds; }
    void releaseViews();
    bool viewsHeld() const { return m_viewHolds > 0; }

signals:
    void afterScroll();  // the cursor moved to another row
    void afterPost();    // a row was written
    void rowsChanged();  // rows appeared, vanished or were reordered: views start over
    void valueChanged(int field); // a field of the current row changed during editing
    void viewsReleased(); // the last hold on the views was released

protected:
    // The value of a field of the current row (or of the row being edited); null when none.
    virtual QVariant fieldValue(int field) const = 0;
    virtual void setFieldValue(int field, const QVariant& value);

    // For implementations: whether the current row passes the filter.
    bool acceptsRow() const { return !filtered() || m_filter(*this); }
    // Implementations call this after the filter is switched or replaced.
    virtual void filterChanged() {}

private:
    RowFilter m_filter;
    bool m_filtered = false;
    int m_viewHolds = 0;
};

// Holds the views of a dataset for a scope.
class ViewHold {
public:
    explicit ViewHold(Dataset& dataset) : m_dataset(&dataset) { dataset.holdViews(); }
    ~ViewHold()
    {
        if (m_dataset)
            m_dataset->releaseViews();
    }
    ViewHold(const ViewHold&) = delete;
    ViewHold& operator=(const ViewHold&) = delete;

private:
    QPointer<Dataset> m_dataset;
};

} // namespace vorn

#pragma once

#include "platform/data/Dataset.h"

#include <QHash>
#include <QList>
#include <vector>

namespace vorn {

// Orders two dataset values: null first, numbers by value, dates by day, texts by their
// Windows-1251 bytes. The one comparison of in-memory indexes, ranges and sorting.
int compareValues(const QVariant& a, const QVariant& b);

// Rows held in memory: query results, lists built by the windows, data handed to reports.
// Rows keep their insertion order unless an index is set; an index orders the visible rows by
// its fields (stable for equal keys) and serves findKey, findNearest and setRange.
class MemDataset : public Dataset {
    Q_OBJECT

public:
    explicit MemDataset(QList<FieldDef> fields = {}, QObject* parent = nullptr);

    // Replaces structure and rows; the cursor goes to the first row.
    void reset(QList<FieldDef> fields, std::vector<QVariantList> rows);
    void setRows(std::vector<QVariantList> rows);
    // Adds a row at the end without moving the cursor (for loaders filling the set).
    void addRow(QVariantList row);
    void clear();

    void setReadOnly(bool on) { m_readOnly = on; }

    // Orders the rows by these fields (case-insensitive names); empty returns to insertion order.
    void setIndexFields(const QStringList& fields);
    QStringList indexFields() const;

    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    FieldDef fieldDef(int index) const override { return m_fields.at(index); }
    // As the dataset finds it, remembered per name: reports look fields up once per memo and row.
    int fieldIndex(const QString& name) const override;

    bool isOpen() const override { return true; }
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool eof() const override { return m_eof; }
    bool bof() const override { return m_bof; }
    int recordCount() const override { return static_cast<int>(m_view.size()); }
    int recNo() const override;
    bool moveToRecNo(int position) override;

    Bookmark bookmark() const override;
    bool gotoBookmark(Bookmark mark) override;


    bool canModify() const override { return !m_readOnly; }
    State state() const override { return m_state; }
    void append() override;
    void edit() override;
    void post() override;
    void cancel() override;
    void remove() override;

    bool findKey(const QVariantList& key) override;
    bool findNearest(const QVariantList& key) override;
    void setRange(const QVariantList& low, const QVariantList& high) override;
    void cancelRange() override;

protected:
    QVariant fieldValue(int field) const override;
    void setFieldValue(int field, const QVariant& value) override;
    void filterChanged() override;

private:
    struct Row {
        QVariantList values;
        bool deleted = false;
    };

    int compareKey(int rowId, const QVariantList& key) const;
    bool inRange(int rowId) const;
    bool passesFilter(int rowId);
    void rebuildView(int keepRowId);
    void moveTo(qsizetype position);
    void requireEditable() const;
    void requireBrowse() const;
    QVariant normalized(int field, const QVariant& value) const;
    int currentRowId() const;

    QList<FieldDef> m_fields;
    mutable QHash<QString, int> m_fieldIndexes; // by the name asked for; cleared with the fields
    std::vector<Row> m_rows;     // ids are positions here; deleted rows stay as tombstones
    std::vector<int> m_view;     // visible row ids in index order
    std::vector<int> m_index;    // field positions of the index
    qsizetype m_pos = -1;        // position in m_view
    bool m_eof = true;
    bool m_bof = true;
    bool m_readOnly = false;
    bool m_hasRange = false;
    QVariantList m_low;
    QVariantList m_high;
    State m_state = State::Browse;
    QVariantList m_buffer;       // the row being appended or edited
    int m_probeRow = -1;         // the row a filter callback is looking at
};

} // namespace vorn

#pragma once

#include "platform/data/Dataset.h"
#include "platform/dbf/DbfTable.h"

namespace vorn {

// The dataset field of a table field: C String, N and F Integer without decimals and Float
// with them, L Logical, D Date, anything else Memo.
FieldDef fieldDefOf(const DbfField& field);

// A failure of the table engine as a dataset error of the same kind and message.
DatasetError datasetErrorOf(const DbfError& error);

// A table of the engine seen through the dataset interface: its fields, its cursor and
// editing, and its current tag as the index of findKey, findNearest and setRange, whose keys
// are built from field values through the tag's key expression. Engine failures come out
// as DatasetError. recordCount(), recNo() and moveToRecNo() take O(log n) without a filter;
// with one they walk the rows once and keep what they found until the rows or the filter
// change.
class DbfDataset : public Dataset {
    Q_OBJECT

public:
    explicit DbfDataset(QObject* parent = nullptr);
    ~DbfDataset() override;

    void open(const QString& folder, const QString& tableName,
              DbfTable::Access access = DbfTable::Access::Shared);
    void close();

    // The table for what only tables do: tags, zap, pack, exclusive use.
    DbfTable& table() { return m_table; }
    const DbfTable& table() const { return m_table; }
    // Switches the tag that orders the rows ("" for the physical order).
    void setIndexName(const QString& tag);

    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    FieldDef fieldDef(int index) const override { return m_fields.at(index); }
    // Through the table's own look-up of its field names, rows being read by name.
    int fieldIndex(const QString& name) const override;

    bool isOpen() const override { return m_table.isOpen(); }
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool eof() const override { return m_table.eof(); }
    bool bof() const override { return m_table.bof(); }
    int recordCount() const override;
    int recNo() const override;
    bool moveToRecNo(int position) override;

    Bookmark bookmark() const override { return m_table.bookmark(); }
    bool gotoBookmark(Bookmark mark) override;

    bool canModify() const override { return isOpen(); }
    State state() const override;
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
    mutable DbfTable m_table;
    QList<FieldDef> m_fields;
};

} // namespace vorn

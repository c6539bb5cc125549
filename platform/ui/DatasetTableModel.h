#pragma once

#include "platform/data/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <functional>
#include <vector>

namespace vorn {

// One column of a grid.
struct GridColumn {
    using Compute = std::function<QString(const Dataset&)>;

    GridColumn(QString field, QString title, int width = 0)
        : field(std::move(field)), title(std::move(title)), width(width) {}

    // A logical field shown as a check box that a click toggles and posts.
    static GridColumn checkBoxColumn(QString field, QString title, int width = 0);
    // Numbers in fixed notation with this many decimals ("0.00" is 2).
    static GridColumn numberColumn(QString field, QString title, int width, int decimals);
    // A calculated column: the text comes from the dataset's current row.
    static GridColumn computedColumn(QString name, QString title, int width, Compute compute);

    QString field;   // the dataset field shown (for a calculated column, the name it goes by)
    QString title;   // "Top|Bottom" gives a two-level title; neighbours with one top share it
    int width = 0;   // pixels; 0 keeps the default
    bool checkBox = false;
    int decimals = -1; // -1: numbers in their shortest form
    Compute compute;
};

// The colour of a row's background, read with the dataset on that row; invalid: the default.
using RowColour = std::function<QColor(const Dataset&)>;

// A table model over a dataset. The dataset is a cursor, so the model keeps a copy of the
// shown values: it walks the rows (with the dataset's signals held back and the cursor put
// back) whenever rows come, go or move, coalescing bursts of changes into one walk; a row
// written in place is read again alone. While the dataset's views are held it neither
// follows the cursor nor walks, and catches up on the release.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DatasetTableModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setRowColour(RowColour colour);

    // The row of the dataset's cursor, -1 when it stands on none the model shows.
    int currentRow() const;
    // Moves the dataset's cursor to a row (posting a pending edit first).
    bool moveTo(int row);

    // While frozen the model ignores the dataset; thawing reads it afresh.
    void freeze();
    void thaw();
    // Reads the dataset now if a change is pending.
    void sync();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The dataset's cursor moved to another row (-1: none shown).
    void currentRowChanged(int row);

private:
    struct Row {
        Dataset::Bookmark mark = 0;
        QVariantList values;
        QColor colour;
    };

    bool following() const;
    void reload();
    void forgetRows();
    void scheduleReload();
    Row readRow() const;
    void refreshCurrentRow();
    void resolveFields();
    static QString cellText(const GridColumn& column, const QVariant& value);

    QPointer<Dataset> m_dataset;
    QList<GridColumn> m_columns;
    QList<int> m_fields; // dataset field of each column, -1 when none
    RowColour m_colour;
    std::vector<Row> m_rows;
    QHash<Dataset::Bookmark, int> m_rowOf;
    int m_frozen = 0;
    bool m_dirty = false;
    bool m_reloadQueued = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vorn

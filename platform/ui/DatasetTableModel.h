#pragma once

#include "platform/data/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <functional>
#include <unordered_map>
#include <vector>

namespace vorn {

// One column of a grid.
struct GridColumn {
    using Compute = std::function<QString(const Dataset&)>;

    GridColumn(QString field, QString title, int width = 0)
        : field(std::move(field)), title(std::move(title)), width(width) {}

    // A logical field shown as a check box that a click toggles and posts.
    static GridColumn checkBoxColumn(QString field, QString title, int width = 0);
    // A logical field shown as a check box that clicks leave alone (a read-only grid).
    static GridColumn shownCheckBoxColumn(QString field, QString title, int width = 0);
    // Numbers in fixed notation with this many decimals ("0.00" is 2).
    static GridColumn numberColumn(QString field, QString title, int width, int decimals);
    // A calculated column: the text comes from the dataset's current row.
    static GridColumn computedColumn(QString name, QString title, int width, Compute compute);

    QString field;   // the dataset field shown (for a calculated column, the name it goes by)
    QString title;   // "Top|Bottom" gives a two-level title; neighbours with one top share it
    int width = 0;   // pixels; 0 keeps the default
    bool checkBox = false;
    bool readOnly = false;
    int decimals = -1; // -1: numbers in their shortest form
    Compute compute;
};

// The colour of a row's background, read with the dataset on that row; invalid: the default.
using RowColour = std::function<QColor(const Dataset&)>;

// A table model over a dataset. It knows how many rows the dataset shows and reads only the
// rows a view asks for, in blocks found by position, keeping the blocks last asked for: a list
// of any length opens at the cost of a screenful. The dataset is a cursor, so a block is read
// with its signals held back and the cursor put back. Rows coming, going or moving start the
// model over, bursts of such changes coalesced into one; a row written in place is read again
// alone. While the model is frozen, the dataset's views held, or a row being edited, it moves
// no cursor: it shows the rows it has and catches up afterwards.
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
    struct Block {
        std::vector<Row> rows;
        quint64 used = 0;
    };
    static constexpr int kBlockRows = 64;
    static constexpr std::size_t kKeptBlocks = 32;

    bool following() const;
    bool mayMoveCursor() const;
    void reload();
    void forgetRows();
    void dropBlocks();
    void scheduleReload();
    Row readRow() const;
    const Row* rowAt(int row) const;
    Block* readBlock(int block) const;
    void dropOldestBlock() const;
    void refreshCurrentRow();
    void resolveFields();
    static QString cellText(const GridColumn& column, const QVariant& value);

    QPointer<Dataset> m_dataset;
    QList<GridColumn> m_columns;
    QList<int> m_fields; // dataset field of each column, -1 when none
    RowColour m_colour;
    int m_count = 0;
    mutable std::unordered_map<int, Block> m_blocks;
    mutable QHash<Dataset::Bookmark, int> m_rowOf; // rows of the blocks kept
    mutable quint64 m_uses = 0;
    mutable bool m_reading = false;
    mutable bool m_missed = false; // a row was asked for while the cursor could not move
    int m_frozen = 0;
    bool m_dirty = false;
    bool m_reloadQueued = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vorn

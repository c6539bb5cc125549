#pragma once

#include "platform/ui/DatasetTableModel.h"

#include <QHeaderView>
#include <QTableView>

namespace vorn {

// One cell of a column's title as the header draws it.
struct GridTitleCell {
    QRect rect; // in the header's viewport
    QString text;
    bool marked = false; // the cell bears the sort marker (see GridHeader::textRoom)
};

// Column titles of as many levels as their texts give ("Top|Middle|Bottom"): a level that
// neighbours share with the same levels above it is drawn once across them, and so is the
// last level of neighbours of the very same title; the last level takes the room down to the
// header's bottom. Words wrap in every cell, and the
// header is as high as the title that needs the most lines at the columns' widths. The sort
// marker shows on the column the window sorts by, in a small room at the right of its last
// level's cell that the text of that cell keeps clear of.
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent = nullptr);

    void setSortMarker(int section, Qt::SortOrder order);
    void clearSortMarker();
    int sortMarkerSection() const { return m_markerSection; }
    Qt::SortOrder sortMarkerOrder() const { return m_markerOrder; }
    // Whether a marker was ever set: the columns of a grid that sorts leave room for it.
    bool sorts() const { return m_sorts; }

    // The cells of a column's title from the top level down.
    QList<GridTitleCell> titleCells(int logicalIndex) const;
    // The least width at which each word of a column's last title level shows whole (0 for a
    // title drawn across neighbours of the same title); in a grid that sorts, beside the marker.
    int narrowestWidth(int logicalIndex) const;
    // Where a cell's text goes, and how it is laid out there; the text of the marked cell
    // keeps clear of the marker's room.
    QRect textRoom(const QRect& cell, bool marked = false) const;
    // Where the sort marker is drawn in a cell: a square of markerSide at the cell's right,
    // within its margin, vertically centred.
    QRect markerRoom(const QRect& cell) const;
    static constexpr int markerSide = 10;
    static constexpr int markerGap = 2; // between the marked cell's text and the marker
    static constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QStringList levels(int logicalIndex) const;
    int rowHeight() const;
    int cellHeight(const QString& text, int width, bool marked) const;
    QRect span(int logicalIndex, int level, int top) const;
    QList<GridTitleCell> upperCells(int logicalIndex) const;
    int neededHeight(int logicalIndex) const;
    void paintCell(QPainter* painter, const QRect& rect, int logicalIndex, const QString& text,
                   bool marker) const;

    int m_markerSection = -1;
    Qt::SortOrder m_markerOrder = Qt::DescendingOrder;
    bool m_sorts = false;
};

// A read-only grid over a dataset: columns at their given widths, widened where a word of the
// title would not fit; whole-row selection that follows the dataset's cursor and moves it,
// check-box columns that edit a logical field, row colours, titles that report clicks for the
// window to sort by, Enter and double-click to act on the row.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    explicit DataGrid(const QString& objectName, QWidget* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_model->dataset(); }
    void setColumns(QList<GridColumn> columns);
    void setRowColour(RowColour colour);
    DatasetTableModel* datasetModel() const { return m_model; }
    GridHeader* gridHeader() const { return m_header; }

    void setSortMarker(int column, Qt::SortOrder order = Qt::DescendingOrder);
    void clearSortMarker();
    // The column of a field name (without regard to case), -1 when none.
    int columnOf(const QString& field) const;

    // Reading what the grid shows (the pending changes of the dataset are read first).
    int rowCount() const;
    QString cellText(int row, int column) const;
    bool isChecked(int row, int column) const;
    QColor rowColour(int row) const;

    // While frozen the grid does not follow the dataset; see GridFreeze.
    void freeze() { m_model->freeze(); }
    void thaw() { m_model->thaw(); }

signals:
    void titleClicked(int column);
    // Enter or a double click on a row.
    void rowActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followDataset(int row);
    void applyWidths();

    DatasetTableModel* m_model;
    GridHeader* m_header;
    bool m_following = false;
};

// Keeps a grid from following its dataset for a scope (a long walk over the rows).
class GridFreeze {
public:
    explicit GridFreeze(DataGrid& grid) : m_grid(grid) { m_grid.freeze(); }
    ~GridFreeze() { m_grid.thaw(); }
    GridFreeze(const GridFreeze&) = delete;
    GridFreeze& operator=(const GridFreeze&) = delete;

private:
    DataGrid& m_grid;
};

} // namespace vorn

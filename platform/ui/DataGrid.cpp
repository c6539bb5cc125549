#include "platform/ui/DataGrid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace vorn {

// --- GridHeader ---

GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeader::setSortMarker(int section, Qt::SortOrder order)
{
    m_markerSection = section;
    m_markerOrder = order;
    m_sorts = m_sorts || section >= 0;
    updateGeometry(); // the marked cell's narrower text room may need another line
    viewport()->update();
}

void GridHeader::clearSortMarker()
{
    setSortMarker(-1, Qt::DescendingOrder);
}

QStringList GridHeader::levels(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().split(u'|')
                   : QStringList{QString()};
}

int GridHeader::rowHeight() const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.text = QStringLiteral("X");
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
}

// A cell high enough for the text wrapped at the width: one row, and a line more for each
// further line.
int GridHeader::cellHeight(const QString& text, int width, bool marked) const
{
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.boundingRect(textRoom(QRect(0, 0, width, 100000), marked), textFlags, text).height();
    const int lines = std::max(1, (textHeight + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    return rowHeight() + (lines - 1) * metrics.lineSpacing();
}

// The cell of a level of a column's title, across the neighbours whose titles share that
// level and the ones above it and go on below it; the last level, across the neighbours of
// the very same title.
QRect GridHeader::span(int logicalIndex, int level, int top) const
{
    const QStringList all = levels(logicalIndex);
    const bool lastLevel = level + 1 == all.size();
    const QStringList own = all.mid(0, level + 1);
    const auto shares = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        const QStringList other = levels(logical);
        if (isSectionHidden(logical))
            return false;
        return lastLevel ? other == all : other.size() > level + 1 && other.mid(0, level + 1) == own;
    };
    int first = visualIndex(logicalIndex);
    int last = first;
    while (first > 0 && shares(first - 1))
        --first;
    while (last + 1 < count() && shares(last + 1))
        ++last;
    const int left = sectionViewportPosition(this->logicalIndex(first));
    const int right = sectionViewportPosition(this->logicalIndex(last)) + sectionSize(this->logicalIndex(last));
    return {left, top, right - left,
            cellHeight(own.constLast(), right - left, lastLevel && logicalIndex == m_markerSection)};
}

// The cells of the levels above a title's last one.
QList<GridTitleCell> GridHeader::upperCells(int logicalIndex) const
{
    const QStringList texts = levels(logicalIndex);
    QList<GridTitleCell> cells;
    int top = 0;
    for (int level = 0; level + 1 < texts.size(); ++level) {
        cells.append({span(logicalIndex, level, top), texts.at(level)});
        top = cells.constLast().rect.bottom() + 1;
    }
    return cells;
}

int GridHeader::neededHeight(int logicalIndex) const
{
    const QList<GridTitleCell> upper = upperCells(logicalIndex);
    const int top = upper.isEmpty() ? 0 : upper.constLast().rect.bottom() + 1;
    return top + span(logicalIndex, static_cast<int>(levels(logicalIndex).size()) - 1, top).height();
}

QList<GridTitleCell> GridHeader::titleCells(int logicalIndex) const
{
    QList<GridTitleCell> cells = upperCells(logicalIndex);
    const int top = cells.isEmpty() ? 0 : cells.constLast().rect.bottom() + 1;
    // Down to the header's bottom; before the header is laid out, as high as the title needs
    // (asking every title here would make each paint of a section go over all of them).
    const QStringList texts = levels(logicalIndex);
    QRect last = span(logicalIndex, static_cast<int>(texts.size()) - 1, top);
    last.setBottom(std::max(height() - 1, last.bottom()));
    cells.append({last, texts.constLast(), logicalIndex == m_markerSection});
    return cells;
}

int GridHeader::narrowestWidth(int logicalIndex) const
{
    const QStringList texts = levels(logicalIndex);
    const auto sameTitle = [&](int visual) {
        return visual >= 0 && visual < count() && levels(this->logicalIndex(visual)) == texts;
    };
    const int visual = visualIndex(logicalIndex);
    if (sameTitle(visual - 1) || sameTitle(visual + 1))
        return 0; // one cell across the neighbours of the same title
    const QRect room = textRoom(QRect(0, 0, 0, 0), m_sorts);
    const int margins = -room.width();
    int widest = 0;
    for (const QString& word : levels(logicalIndex).constLast().split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), textFlags, word).width());
    return widest + margins;
}

QRect GridHeader::textRoom(const QRect& cell, bool marked) const
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    QRect room = cell.adjusted(margin, 1, -margin, -1);
    if (marked)
        room.setRight(markerRoom(cell).left() - markerGap - 1);
    return room;
}

QRect GridHeader::markerRoom(const QRect& cell) const
{
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return {cell.right() - margin - markerSide + 1, cell.top() + (cell.height() - markerSide) / 2, markerSide,
            markerSide};
}

void GridHeader::paintCell(QPainter* painter, const QRect& rect, int logicalIndex, const QString& text,
                           bool marker) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.position = QStyleOptionHeader::Middle;
    option.sortIndicator = QStyleOptionHeader::None;
    // The style's header leaves an empty clip behind it when there was none before.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    // The marker in its own small room, whatever the cell's height (the style's own room for
    // it grows with the cell and lies over the text).
    if (marker) {
        option.rect = markerRoom(rect);
        option.sortIndicator = m_markerOrder == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                   : QStyleOptionHeader::SortDown;
        painter->save();
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, painter, this);
        painter->restore();
    }
    style()->drawItemText(painter, textRoom(rect, marker), textFlags, palette(), isEnabled(), text,
                          QPalette::ButtonText);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QList<GridTitleCell> cells = titleCells(logicalIndex);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const GridTitleCell& cell = cells.at(i);
        const bool last = i + 1 == cells.size();
        paintCell(painter, cell.rect.translated(0, rect.top()), logicalIndex, cell.text,
                  last && logicalIndex == m_markerSection);
    }
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.setHeight(neededHeight(logicalIndex));
    return size;
}

// As high as the title that needs the most, at the columns' widths of now.
QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    int height = rowHeight();
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i))
            height = std::max(height, neededHeight(i));
    size.setHeight(height);
    return size;
}

// --- DataGrid ---

DataGrid::DataGrid(const QString& objectName, QWidget* parent)
    : QTableView(parent)
    , m_model(new DatasetTableModel(this))
    , m_header(new GridHeader(this))
{
    setObjectName(objectName);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    // The selected row stays marked when the grid loses the focus.
    QPalette colours = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, &DataGrid::rowActivated);
    connect(m_model, &DatasetTableModel::currentRowChanged, this, &DataGrid::followDataset);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followDataset(m_model->currentRow());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!m_following && current.isValid())
            m_model->moveTo(current.row());
    });
}

void DataGrid::setDataset(Dataset* dataset)
{
    m_model->setDataset(dataset);
}

void DataGrid::setColumns(QList<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    m_header->updateGeometry();
}

void DataGrid::setRowColour(RowColour colour)
{
    m_model->setRowColour(std::move(colour));
}

void DataGrid::setSortMarker(int column, Qt::SortOrder order)
{
    const bool firstMarker = !m_header->sorts() && column >= 0;
    m_header->setSortMarker(column, order);
    // The first marker makes the columns leave room for it; any marker may need another line
    // in the titles.
    if (firstMarker)
        applyWidths();
    else
        updateGeometries();
}

void DataGrid::clearSortMarker()
{
    m_header->clearSortMarker();
    updateGeometries();
}

int DataGrid::columnOf(const QString& field) const
{
    const QList<GridColumn>& columns = m_model->columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int DataGrid::rowCount() const
{
    m_model->sync();
    return m_model->rowCount();
}

QString DataGrid::cellText(int row, int column) const
{
    m_model->sync();
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

bool DataGrid::isChecked(int row, int column) const
{
    m_model->sync();
    return m_model->data(m_model->index(row, column), Qt::CheckStateRole).toInt() == Qt::Checked;
}

QColor DataGrid::rowColour(int row) const
{
    m_model->sync();
    return m_model->data(m_model->index(row, 0), Qt::BackgroundRole).value<QColor>();
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit rowActivated();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::followDataset(int row)
{
    m_following = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(m_model->index(row, column));
        scrollTo(currentIndex());
    }
    m_following = false;
}

void DataGrid::applyWidths()
{
    const QList<GridColumn>& columns = m_model->columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).width > 0)
            setColumnWidth(static_cast<int>(i),
                           std::max(columns.at(i).width, m_header->narrowestWidth(static_cast<int>(i))));
    updateGeometries(); // the titles' height follows the widths
}

} // namespace vorn

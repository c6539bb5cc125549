#include "platform/ui/DataGrid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>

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
    viewport()->update();
}

void GridHeader::clearSortMarker()
{
    setSortMarker(-1, Qt::DescendingOrder);
}

QString GridHeader::title(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

bool GridHeader::twoLevels() const
{
    for (int i = 0; i < count(); ++i)
        if (title(i).contains(u'|'))
            return true;
    return false;
}

QRect GridHeader::topSpan(int section, const QString& top, const QRect& rect) const
{
    const auto sameTop = [&](int visual) {
        const int logical = logicalIndex(visual);
        return !isSectionHidden(logical) && title(logical).section(u'|', 0, 0) == top
            && title(logical).contains(u'|');
    };
    int first = visualIndex(section);
    int last = first;
    while (first > 0 && sameTop(first - 1))
        --first;
    while (last + 1 < count() && sameTop(last + 1))
        ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    return {left, rect.top(), right - left, rect.height()};
}

void GridHeader::paintCell(QPainter* painter, const QRect& rect, int logicalIndex, const QString& text,
                           bool marker) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text = text;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    option.sortIndicator = !marker                            ? QStyleOptionHeader::None
                         : m_markerOrder == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                               : QStyleOptionHeader::SortDown;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QString text = title(logicalIndex);
    const bool marker = logicalIndex == m_markerSection;
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0) {
        paintCell(painter, rect, logicalIndex, text, marker);
        return;
    }
    const int half = rect.height() / 2;
    const QRect top(rect.left(), rect.top(), rect.width(), half);
    const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    paintCell(painter, topSpan(logicalIndex, text.left(bar), top), logicalIndex, text.left(bar), false);
    paintCell(painter, bottom, logicalIndex, text.mid(bar + 1), marker);
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (twoLevels())
        size.setHeight(2 * size.height());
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
    m_header->setSortMarker(column, order);
}

void DataGrid::clearSortMarker()
{
    m_header->clearSortMarker();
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
            setColumnWidth(static_cast<int>(i), columns.at(i).width);
}

} // namespace vorn

#include "platform/ui/DatasetTableModel.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/ModalBoxes.h"

#include <QSignalBlocker>

namespace vorn {
namespace {

bool isNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Float;
}

} // namespace

GridColumn GridColumn::checkBoxColumn(QString field, QString title, int width)
{
    GridColumn column(std::move(field), std::move(title), width);
    column.checkBox = true;
    return column;
}

GridColumn GridColumn::numberColumn(QString field, QString title, int width, int decimals)
{
    GridColumn column(std::move(field), std::move(title), width);
    column.decimals = decimals;
    return column;
}

GridColumn GridColumn::computedColumn(QString name, QString title, int width, Compute compute)
{
    GridColumn column(std::move(name), std::move(title), width);
    column.compute = std::move(compute);
    return column;
}

DatasetTableModel::DatasetTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DatasetTableModel::setDataset(Dataset* dataset)
{
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    forgetRows();
    if (dataset != nullptr) {
        m_connections = {
            connect(dataset, &QObject::destroyed, this, &DatasetTableModel::forgetRows),
            connect(dataset, &Dataset::rowsChanged, this, &DatasetTableModel::scheduleReload),
            connect(dataset, &Dataset::afterPost, this, &DatasetTableModel::refreshCurrentRow),
            connect(dataset, &Dataset::valueChanged, this, &DatasetTableModel::refreshCurrentRow),
            connect(dataset, &Dataset::afterScroll, this, [this] {
                if (following())
                    emit currentRowChanged(currentRow());
            }),
            connect(dataset, &Dataset::viewsReleased, this, [this] {
                if (m_frozen > 0)
                    return;
                if (m_dirty)
                    reload();
                emit currentRowChanged(currentRow());
            }),
        };
    }
    resolveFields();
    reload();
}

void DatasetTableModel::forgetRows()
{
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    endResetModel();
}

void DatasetTableModel::setColumns(QList<GridColumn> columns)
{
    m_columns = std::move(columns);
    resolveFields();
    reload();
}

void DatasetTableModel::setRowColour(RowColour colour)
{
    m_colour = std::move(colour);
    reload();
}

void DatasetTableModel::resolveFields()
{
    m_fields.clear();
    for (const GridColumn& column : std::as_const(m_columns))
        m_fields.append(m_dataset && !column.compute ? m_dataset->fieldIndex(column.field) : -1);
}

int DatasetTableModel::currentRow() const
{
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->recNo() <= 0
        || m_dataset->state() == Dataset::State::Insert)
        return -1;
    return m_rowOf.value(m_dataset->bookmark(), -1);
}

bool DatasetTableModel::moveTo(int row)
{
    if (!m_dataset || row < 0 || row >= rowCount())
        return false;
    if (row == currentRow())
        return true;
    try {
        if (m_dataset->state() != Dataset::State::Browse)
            m_dataset->post();
        return m_dataset->gotoBookmark(m_rows.at(static_cast<size_t>(row)).mark);
    } catch (const DatasetError& error) {
        showMessage(error.message());
        return false;
    }
}

void DatasetTableModel::freeze()
{
    ++m_frozen;
}

void DatasetTableModel::thaw()
{
    if (m_frozen > 0 && --m_frozen == 0) {
        reload();
        emit currentRowChanged(currentRow());
    }
}

void DatasetTableModel::sync()
{
    if (m_dirty && following()) {
        reload();
        emit currentRowChanged(currentRow());
    }
}

bool DatasetTableModel::following() const
{
    return m_frozen == 0 && !(m_dataset && m_dataset->viewsHeld());
}

void DatasetTableModel::scheduleReload()
{
    m_dirty = true;
    if (m_reloadQueued || !following())
        return;
    m_reloadQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_reloadQueued = false;
        sync();
    }, Qt::QueuedConnection);
}

void DatasetTableModel::reload()
{
    // The cursor cannot leave a row being edited, nor be taken from one who holds the
    // views: the walk waits for the post or the release.
    if (m_dataset && m_dataset->isOpen() && (m_dataset->state() != Dataset::State::Browse || m_dataset->viewsHeld())) {
        m_dirty = true;
        return;
    }
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    resolveFields(); // a table opened, closed or reopened after the grid was bound to it
    if (m_dataset && m_dataset->isOpen() && m_frozen == 0) {
        Dataset& ds = *m_dataset;
        const QSignalBlocker quiet(&ds);
        const bool onRow = ds.recNo() > 0;
        const Dataset::Bookmark mark = onRow ? ds.bookmark() : 0;
        const bool atEof = ds.eof();
        const bool atBof = ds.bof();
        for (ds.first(); !ds.eof(); ds.next()) {
            m_rowOf.insert(ds.bookmark(), static_cast<int>(m_rows.size()));
            m_rows.push_back(readRow());
        }
        if (onRow && ds.gotoBookmark(mark)) {
            if (atEof)
                ds.next();
            else if (atBof)
                ds.prior();
        } else {
            ds.first();
        }
    }
    m_dirty = false;
    endResetModel();
}

DatasetTableModel::Row DatasetTableModel::readRow() const
{
    Row row;
    row.mark = m_dataset->bookmark();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const GridColumn& column = m_columns.at(i);
        if (column.compute)
            row.values.append(column.compute(*m_dataset));
        else
            row.values.append(m_fields.at(i) < 0 ? QVariant() : m_dataset->value(m_fields.at(i)));
    }
    if (m_colour)
        row.colour = m_colour(*m_dataset);
    return row;
}

void DatasetTableModel::refreshCurrentRow()
{
    if (!m_dataset)
        return;
    if (!following()) {
        m_dirty = m_dirty || m_dataset->viewsHeld();
        return;
    }
    if (m_dirty) {
        if (m_dataset->state() == Dataset::State::Browse)
            scheduleReload();
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        if (m_dataset->state() == Dataset::State::Browse)
            scheduleReload();
        return;
    }
    Row fresh = readRow();
    fresh.mark = m_rows.at(static_cast<size_t>(row)).mark;
    m_rows[static_cast<size_t>(row)] = std::move(fresh);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString DatasetTableModel::cellText(const GridColumn& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateToStr(value.toDate());
    case QMetaType::Double:
        return column.decimals >= 0 ? formatFixed(value.toDouble(), column.decimals) : formatNumber(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return column.decimals > 0 ? formatFixed(value.toDouble(), column.decimals) : value.toString();
    case QMetaType::Bool:
        return {};
    default:
        return value.toString();
    }
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const GridColumn& column = m_columns.at(index.column());
    const int field = m_fields.at(index.column());
    const Row& row = m_rows.at(static_cast<size_t>(index.row()));
    const QVariant& value = row.values.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.checkBox ? QVariant() : QVariant(cellText(column, value));
    case Qt::CheckStateRole:
        if (column.checkBox)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        return row.colour.isValid() ? QVariant(row.colour) : QVariant();
    case Qt::TextAlignmentRole:
        if (field >= 0 && m_dataset && isNumber(m_dataset->fieldDef(field).type))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).title;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns.at(index.column()).checkBox && m_dataset && m_dataset->canModify())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || !m_columns.at(index.column()).checkBox
        || m_fields.at(index.column()) < 0 || !moveTo(index.row()))
        return false;
    try {
        m_dataset->edit();
        m_dataset->setValue(m_fields.at(index.column()), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
        m_dataset->post();
    } catch (const DatasetError& error) {
        m_dataset->cancel();
        showMessage(error.message());
        return false;
    }
    return true;
}

} // namespace vorn

/*
 * Serves the rows of a cursor-based dataset to table views. A call to data() goes through rowAt()
 * to a block of rows already held, or to readBlock(), which walks the dataset's cursor and then
 * puts it back. Dataset signals lead either to a full restart by scheduleReload() and reload(), or
 * to one row read again by refreshCurrentRow(). Two flags carry work over a time when the cursor
 * must stay put: m_dirty for a reload still owed, m_missed for rows a view asked for and got
 * blank. m_columns, m_fields and the values of a row share one index, the column number.
 */
#include "platform/ui/DatasetTableModel.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/ModalBoxes.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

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

GridColumn GridColumn::shownCheckBoxColumn(QString field, QString title, int width)
{
    GridColumn column = checkBoxColumn(std::move(field), std::move(title), width);
    // flags() then withholds the user-checkable flag and setData() refuses the column.
    column.readOnly = true;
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
    // A column with a compute function gets no dataset field: resolveFields() stores -1, readRow()
    // calls the function, and data() aligns the text left.
    column.compute = std::move(compute);
    return column;
}

DatasetTableModel::DatasetTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DatasetTableModel::setDataset(Dataset* dataset)
{
    // The former dataset may live on, and its signals must no longer reset or refresh this model.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    // The former dataset's rows go at once, because reload() below puts itself off while the new
    // dataset is being edited or its views are held.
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
                // Nothing is lost by leaving here: the last thaw() reloads in any case.
                if (m_frozen > 0)
                    return;
                if (m_dirty || m_missed)
                    reload();
                // Scrolls made while the views were held were not passed on, so the row is told
                // even when nothing was reloaded.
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
    m_count = 0;
    dropBlocks();
    endResetModel();
}

// Both callers run this inside a model reset. m_rowOf indexes the rows in m_blocks, so the two are
// emptied together; the reset makes views ask for their rows again, which settles m_missed.
void DatasetTableModel::dropBlocks()
{
    m_blocks.clear();
    m_rowOf.clear();
    m_missed = false;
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

// Also called apart from reload(), which may return before it gets here, while data() and
// setData() look up m_fields by column number.
void DatasetTableModel::resolveFields()
{
    m_fields.clear();
    for (const GridColumn& column : std::as_const(m_columns))
        m_fields.append(m_dataset && !column.compute ? m_dataset->fieldIndex(column.field) : -1);
}

int DatasetTableModel::currentRow() const
{
    // A record being inserted has no row in the model yet.
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->state() == Dataset::State::Insert)
        return -1;
    const int recNo = m_dataset->recNo();
    if (recNo <= 0)
        return -1;
    // A row the model holds stays where it is shown until the model starts over.
    const auto held = m_rowOf.constFind(m_dataset->bookmark());
    if (held != m_rowOf.cend())
        return *held;
    // Record numbers count from 1 and rows from 0: with 100 rows, record 100 is row 99, and record
    // 101 gives -1 until a reload counts it.
    return recNo <= m_count ? recNo - 1 : -1;
}

bool DatasetTableModel::moveTo(int row)
{
    if (!m_dataset || row < 0 || row >= rowCount())
        return false;
    // Staying on the same row does not post, so an edit under way there goes on.
    if (row == currentRow())
        return true;
    // The row clicked is the one shown there, even when posting the edit moves rows.
    const Row* shown = rowAt(row);
    // The bookmark is copied, so it does not depend on the held row outliving the post. It is
    // empty when the row could not be read, and the record number row + 1 serves instead.
    const std::optional<Dataset::Bookmark> mark = shown ? std::optional(shown->mark) : std::nullopt;
    try {
        if (m_dataset->state() != Dataset::State::Browse)
            m_dataset->post();
        return mark ? m_dataset->gotoBookmark(*mark) : m_dataset->moveToRecNo(row + 1);
    } catch (const DatasetError& error) {
        showMessage(error.message());
        return false;
    }
}

// Freezes nest: each call needs its own thaw(), and the model follows the dataset again after the
// last.
void DatasetTableModel::freeze()
{
    ++m_frozen;
}

void DatasetTableModel::thaw()
{
    // A thaw() without a freeze() does nothing. The reload is unconditional because changes made
    // during a freeze are not all recorded in m_dirty.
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

bool DatasetTableModel::mayMoveCursor() const
{
    // m_reading keeps a second walk from starting inside the first, for instance from a compute or
    // colour function. Outside Browse a walk would leave the record being edited.
    return !m_reading && following() && m_dataset && m_dataset->isOpen()
        && m_dataset->state() == Dataset::State::Browse;
}

void DatasetTableModel::scheduleReload()
{
    // Set before the test below, so that a change arriving while the model is not following is
    // still remembered.
    m_dirty = true;
    if (m_reloadQueued || !following())
        return;
    m_reloadQueued = true;
    // The reload waits for the event loop, so a hundred changes made in one handler cost one
    // reload. With the model as context, Qt drops the call if the model is gone by then.
    QMetaObject::invokeMethod(this, [this] {
        // Cleared first, so that a change during the reload can queue another; sync() checks again
        // whether the model may follow.
        m_reloadQueued = false;
        sync();
    }, Qt::QueuedConnection);
}

void DatasetTableModel::reload()
{
    // A row being edited, or views held by someone walking the rows, keep the rows shown
    // until the post or the release.
    if (m_dataset && m_dataset->isOpen() && (m_dataset->state() != Dataset::State::Browse || m_dataset->viewsHeld())) {
        m_dirty = true;
        return;
    }
    beginResetModel();
    dropBlocks();
    resolveFields(); // a table opened, closed or reopened after the grid was bound to it
    m_count = 0;
    // A reload during a freeze leaves the model empty until thaw() counts the rows.
    if (m_dataset && m_dataset->isOpen() && m_frozen == 0) {
        try {
            m_count = m_dataset->recordCount();
        } catch (const DatasetError& error) {
            showMessage(error.message());
        }
    }
    // Cleared even when the count failed, so the same error is not shown again until something
    // else asks for a reload.
    m_dirty = false;
    endResetModel();
}

// Reads the record under the cursor, so callers must have placed it. A column without a field
// still adds an empty value, which keeps the later values at their column numbers.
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
    // Taken along with the values, while the cursor is on this record; data() later answers from
    // the copy.
    if (m_colour)
        row.colour = m_colour(*m_dataset);
    return row;
}

const DatasetTableModel::Row* DatasetTableModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    // Row 150 lies in block 2 at place 22, as 2 * 64 + 22 = 150.
    const int number = row / kBlockRows;
    auto found = m_blocks.find(number);
    Block* block = found != m_blocks.end() ? &found->second : readBlock(number);
    if (block == nullptr)
        return nullptr;
    // The growing stamp marks this block as the latest used, which dropOldestBlock() compares.
    block->used = ++m_uses;
    const auto at = static_cast<std::size_t>(row % kBlockRows);
    // A block can be shorter than m_count promised when the dataset ended early; such rows show
    // blank.
    return at < block->rows.size() ? &block->rows[at] : nullptr;
}

DatasetTableModel::Block* DatasetTableModel::readBlock(int number) const
{
    if (!mayMoveCursor()) {
        m_missed = true;
        return nullptr;
    }
    Dataset& ds = *m_dataset;
    const QScopedValueRollback reading(m_reading, true);
    // Otherwise each step of the walk would send afterScroll, and selections following the cursor
    // would run along with it.
    const QSignalBlocker quiet(&ds);
    const bool onRow = ds.recNo() > 0;
    const Dataset::Bookmark mark = onRow ? ds.bookmark() : 0;
    // The bookmark does not record that the cursor had run past an end, so these are kept apart.
    const bool atEof = ds.eof();
    const bool atBof = ds.bof();
    Block block;
    bool failed = false;
    try {
        const int first = number * kBlockRows;
        // The last block is cut to the count: with 150 rows, block 2 covers rows 128 to 149.
        const int end = std::min(first + kBlockRows, m_count);
        if (ds.moveToRecNo(first + 1)) {
            for (int row = first; row < end && !ds.eof(); ++row) {
                block.rows.push_back(readRow());
                // No step after the block's last row, since its record is not needed.
                if (row + 1 < end)
                    ds.next();
            }
        }
    } catch (const DatasetError&) {
        failed = true; // blank rows; the next time they are asked for they are tried again
    }
    // A separate try, so that the cursor is put back even when reading the rows failed.
    try {
        if (onRow && ds.gotoBookmark(mark)) {
            // Repeats the step past the last or before the first record that the cursor had made
            // before the walk.
            if (atEof)
                ds.next();
            else if (atBof)
                ds.prior();
        } else {
            ds.first();
        }
    } catch (const DatasetError&) {
        failed = true;
    }
    if (failed)
        return nullptr;
    // Dropping comes before the new rows enter m_rowOf, so removing old bookmarks cannot take out
    // new entries. At most 32 blocks of 64 rows, 2048 rows, are held.
    if (m_blocks.size() >= kKeptBlocks)
        dropOldestBlock();
    for (std::size_t i = 0; i < block.rows.size(); ++i)
        m_rowOf.insert(block.rows[i].mark, number * kBlockRows + static_cast<int>(i));
    // The map keeps its elements in place as it grows, so the pointer holds until this block is
    // dropped.
    return &(m_blocks[number] = std::move(block));
}

// Needs at least one block. Its bookmarks leave m_rowOf too, after which currentRow() falls back
// on the record number for those rows.
void DatasetTableModel::dropOldestBlock() const
{
    const auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(),
                                         [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    for (const Row& row : oldest->second.rows)
        m_rowOf.remove(row.mark);
    m_blocks.erase(oldest);
}

// Runs on each value change as well as after a post, so the row shows an edit while it is being
// made.
void DatasetTableModel::refreshCurrentRow()
{
    if (!m_dataset)
        return;
    if (!following()) {
        // Held views need the flag for their release; a mere freeze does not, as thaw() reloads
        // anyway.
        m_dirty = m_dirty || m_dataset->viewsHeld();
        return;
    }
    if (m_dirty) {
        // With a reload owed, positions may be out of date, so no single row is patched. During an
        // edit the reload waits for the post.
        if (m_dataset->state() == Dataset::State::Browse)
            scheduleReload();
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        // In Browse the cursor is on a record the model does not show, such as one just inserted,
        // and only a new count brings it in.
        if (m_dataset->state() == Dataset::State::Browse)
            scheduleReload();
        return;
    }
    const auto found = m_blocks.find(row / kBlockRows);
    const auto at = static_cast<std::size_t>(row % kBlockRows);
    if (found != m_blocks.end() && at < found->second.rows.size()) {
        Row& held = found->second.rows[at];
        Row fresh = readRow();
        // m_rowOf knows the row by its former bookmark, and dropOldestBlock() removes it by that
        // one, so it stays until the next reload.
        fresh.mark = held.mark;
        held = std::move(fresh);
    }
    if (m_missed && m_dataset->state() == Dataset::State::Browse && rowCount() > 0) {
        // Rows asked for during the edit were left blank: the views ask again.
        m_missed = false;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // The whole row is announced, because computed columns and the row colour may depend on the
    // changed field.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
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
        // With 2 decimals 3.5 goes to formatFixed(); with the default -1 it goes to
        // formatNumber().
        return column.decimals >= 0 ? formatFixed(value.toDouble(), column.decimals) : formatNumber(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        // Whole numbers skip the double unless decimals are wanted, as a double cannot hold every
        // 64-bit value exactly.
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
    // Only the roles that show a value read the row.
    const auto rowOf = [&] { return rowAt(index.row()); };
    switch (role) {
    // A narrow column elides its text; the tooltip gives it whole.
    case Qt::ToolTipRole:
    case Qt::DisplayRole: {
        if (column.checkBox)
            return {};
        const Row* row = rowOf();
        return row ? cellText(column, row->values.at(index.column())) : QString();
    }
    case Qt::CheckStateRole: {
        if (!column.checkBox)
            return {};
        const Row* row = rowOf();
        // An unread row and a null value both show unchecked.
        return row && row->values.at(index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        const Row* row = rowOf();
        return row && row->colour.isValid() ? QVariant(row->colour) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // Goes by the field's type and not the value, so alignment needs no row read.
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
    // The title goes out whole, its "|" separators included, for the header to split.
    return m_columns.at(section).title;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns.at(index.column()).checkBox && !m_columns.at(index.column()).readOnly && m_dataset
        && m_dataset->canModify())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // moveTo() stands last because it posts a pending edit and moves the cursor; a refused call
    // leaves the dataset as it was. No dataChanged is sent here: the dataset's own signals reach
    // refreshCurrentRow().
    if (role != Qt::CheckStateRole || !index.isValid() || !m_columns.at(index.column()).checkBox
        || m_columns.at(index.column()).readOnly || m_fields.at(index.column()) < 0 || !moveTo(index.row()))
        return false;
    try {
        m_dataset->edit();
        m_dataset->setValue(m_fields.at(index.column()), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
        m_dataset->post();
    } catch (const DatasetError& error) {
        // Cancelled before the message, so the record is not left in edit while the box is open.
        m_dataset->cancel();
        showMessage(error.message());
        return false;
    }
    return true;
}

} // namespace vorn

/*
 * Walks the rows behind a grid to mark, clear, delete or collect them. The walks share one helper,
 * which posts a pending edit, freezes the grid and puts the cursor back even when the walk throws;
 * each operation hands it a loop of its own. For a detail table, overWholeTable() is the outer
 * step: it lifts the range first, so that a walk run inside it meets the rows of every master.
 */
#include "foundation/kit/ListActions.h"

#include "platform/data/MasterDetailLink.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"

#include <QScopeGuard>
#include <stdexcept>

namespace vorn {
namespace {

void postPending(Dataset& rows)
{
    if (rows.state() != Dataset::State::Browse)
        rows.post();
}

// Walks the rows from the first with the grid frozen; the cursor returns to its row.
template <class Visit>
void walkRows(DataGrid& grid, Dataset& rows, Visit&& visit)
{
    postPending(rows);
    const bool onRow = !(rows.eof() && rows.bof());
    // Bookmark 0 stands for an empty row set. When the cursor cannot go back to its row, as after
    // that row's deletion, it goes to the first one.
    const Dataset::Bookmark here = onRow ? rows.bookmark() : 0;
    const GridFreeze frozen(grid);
    const auto back = qScopeGuard([&] {
        if (here == 0 || !rows.gotoBookmark(here))
            rows.first();
    });
    visit();
}

} // namespace

ListActions::ListActions(DataGrid& grid, BusyPanel& busy, QString markField)
    : m_grid(grid), m_busy(busy), m_markField(std::move(markField))
{
}

Dataset& ListActions::rows() const
{
    Dataset* rows = m_grid.dataset();
    if (rows == nullptr)
        throw std::logic_error("the list's grid shows no dataset");
    return *rows;
}

int ListActions::markAll(const RowTest& take)
{
    return setMarks(true, take);
}

int ListActions::clearMarks(const RowTest& take)
{
    return setMarks(false, take);
}

int ListActions::setMarks(bool on, const RowTest& take)
{
    Dataset& ds = rows();
    const int mark = ds.requireField(m_markField);
    int changed = 0;
    walkRows(m_grid, ds, [&] {
        for (ds.first(); !ds.eof(); ds.next()) {
            // A row already in the wanted state is not written, so the count holds real changes:
            // with marks on, off, on, setting them all returns 1.
            if (ds.value(mark).toBool() == on || (take && !take(ds)))
                continue;
            ds.edit();
            ds.setValue(mark, on);
            ds.post();
            ++changed;
        }
    });
    return changed;
}

std::optional<int> ListActions::deleteMarked(const QString& question, const RowDeletion& deleteRow)
{
    // Asked first, so that a refusal posts nothing and moves nothing. A result of 0 means the user
    // agreed but no row was marked.
    if (!confirm(question))
        return std::nullopt;
    Dataset& ds = rows();
    const int mark = ds.requireField(m_markField);
    int deleted = 0;
    const BusyScope busy(m_busy);
    walkRows(m_grid, ds, [&] {
        ds.first();
        while (!ds.eof()) {
            if (!ds.value(mark).toBool()) {
                ds.next();
                continue;
            }
            // No next() here: the deletion itself brings the following row under the cursor, and
            // another step would skip it. A callback that left the marked row in place would keep
            // the loop from ending.
            deleteRow(ds);
            ++deleted;
        }
    });
    return deleted;
}

QList<qint64> ListActions::markedKeys(const QString& keyField) const
{
    Dataset& ds = rows();
    const int mark = ds.requireField(m_markField);
    const int key = ds.requireField(keyField);
    QList<qint64> keys;
    walkRows(m_grid, ds, [&] {
        for (ds.first(); !ds.eof(); ds.next())
            if (ds.value(mark).toBool())
                keys.append(ds.value(key).toLongLong());
    });
    return keys;
}

int ListActions::count() const
{
    Dataset& ds = rows();
    postPending(ds);
    return ds.recordCount();
}

void overWholeTable(DataGrid& grid, MasterDetailLink& link, Dataset& rows, const std::function<void()>& walk)
{
    const GridFreeze frozen(grid);
    link.setActive(false);
    rows.cancelRange();
    // Declared after the freeze, so it runs before the grid is released. The bookmark is taken
    // before the link is active again, since ranging may move the cursor.
    const auto rangeAgain = qScopeGuard([&] {
        std::optional<Dataset::Bookmark> left;
        if (!(rows.eof() && rows.bof()))
            left = rows.bookmark();
        link.setActive(true); // ranges again
        if (left)
            rows.gotoBookmark(*left);
    });
    walk();
}

} // namespace vorn

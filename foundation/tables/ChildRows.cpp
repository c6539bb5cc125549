/*
 * Walks, opens and deletes the rows that belong to one document in child tables, through their
 * num_doc index. The deleting functions build on forEachChildRow() and expect tables that are
 * already open, which OpenChildTables provides for a scope.
 */
#include "foundation/tables/ChildRows.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kNumDoc = u"num_doc"_s;

} // namespace

void forEachChildRow(DbfDataset& rows, qint64 numDoc, const std::function<void(Dataset& row)>& visit)
{
    rows.setIndexName(kNumDoc);
    rows.setRange({numDoc}, {numDoc});
    // Runs also when `visit` throws, so the table is not left limited to one document.
    const auto cancel = qScopeGuard([&] { rows.cancelRange(); });
    const int field = rows.requireField(kNumDoc);
    rows.first();
    while (!rows.eof()) {
        if (rows.value(field).toLongLong() != numDoc) {
            rows.next();
            continue;
        }
        // An unchanged bookmark after the visit means the row is still there and the cursor must
        // be moved on.
        const Dataset::Bookmark here = rows.bookmark();
        visit(rows);
        // A deleted row has left the cursor on the next one already.
        if (!rows.eof() && rows.bookmark() == here)
            rows.next();
    }
}

OpenChildTables::OpenChildTables(const QString& folder, QList<Table> tables)
    : m_tables(std::move(tables))
{
    // The destructor does not run when a constructor throws, so this guard closes the tables
    // instead.
    auto closeOnFailure = qScopeGuard([this] {
        for (const Table& t : m_tables)
            t.dataset->close();
    });
    for (const Table& t : m_tables) {
        t.dataset->open(folder, t.file);
        t.dataset->setIndexName(kNumDoc);
    }
    closeOnFailure.dismiss();
}

OpenChildTables::~OpenChildTables()
{
    for (const Table& t : m_tables)
        t.dataset->close();
}

void deleteChildRows(const QList<DbfDataset*>& children, qint64 numDoc)
{
    for (DbfDataset* rows : children)
        forEachChildRow(*rows, numDoc, [](Dataset& row) { row.remove(); });
}

void deleteWithChildRows(Dataset& documents, const QList<DbfDataset*>& children)
{
    // Read before the removal, after which the cursor stands on another document.
    const qint64 numDoc = documents.asInteger(kNumDoc);
    documents.remove();
    deleteChildRows(children, numDoc);
}

} // namespace vorn

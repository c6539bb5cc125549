/*
 * Keeps a snapshot of a form's period rows and can later bring the tables back to it. The
 * constructor reads the main rows by form number, then the extra rows through the num_doc2 values
 * of those main rows, so the main table has to be read first. restore() reads both tables again
 * the same way, pairs old and new rows by bookmark in undoOf, and passes the differences to
 * putBack and removeAdded, which share one RowWrites committed at the end.
 */
#include "forms1996/StoredPeriods.h"

#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "foundation/kit/BaseTables.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QVariantList valuesOf(const Dataset& row)
{
    QVariantList values;
    for (int field = 0; field < row.fieldCount(); ++field)
        values << row.value(field);
    return values;
}

// Values go back by field position, so the list must come from valuesOf on a table of the same
// structure. Memo fields are passed over.
void setValues(Dataset& row, const QVariantList& values)
{
    for (int field = 0; field < values.size(); ++field)
        if (row.fieldDef(field).type != FieldType::Memo)
            row.setValue(field, values.at(field));
}

void openPeriodTables(DbfDataset& main, DbfDataset& extra, const QString& kind)
{
    openBaseTable(main, kind + u"s.dbf"_s, u"num_nzap"_s);
    openBaseTable(extra, kind + u"l.dbf"_s, u"num_nzap"_s);
}

} // namespace

StoredPeriods::StoredPeriods(QString kind, qint64 docNumber)
    : m_kind(std::move(kind))
    , m_docNumber(docNumber)
{
    DbfDataset main;
    DbfDataset extra;
    openPeriodTables(main, extra, m_kind);
    m_main = mainRows(main, m_docNumber);
    m_extra = extraRows(extra, idsOf(m_main, main));
}

QList<StoredPeriods::Row> StoredPeriods::mainRows(DbfDataset& main, qint64 docNumber)
{
    QList<Row> rows;
    // Equal lower and upper keys narrow the table to the rows of this one number.
    main.setRange({docNumber}, {docNumber});
    for (; !main.eof(); main.next())
        rows << Row{main.bookmark(), valuesOf(main)};
    main.cancelRange();
    return rows;
}

// The rows come grouped by main period, in the order of `mainIds`; with no ids the result is
// empty.
QList<StoredPeriods::Row> StoredPeriods::extraRows(DbfDataset& extra, const QList<qint64>& mainIds)
{
    QList<Row> rows;
    for (const qint64 id : mainIds) {
        extra.setRange({id}, {id});
        for (; !extra.eof(); extra.next())
            rows << Row{extra.bookmark(), valuesOf(extra)};
    }
    extra.cancelRange();
    return rows;
}

QList<qint64> StoredPeriods::idsOf(const QList<Row>& mains, const DbfDataset& main)
{
    const int field = main.fieldIndex(u"num_doc2"_s);
    QList<qint64> ids;
    // Repeated ids are dropped, otherwise extraRows would read the same rows twice.
    for (const Row& row : mains)
        if (const qint64 id = row.values.at(field).toLongLong(); !ids.contains(id))
            ids << id;
    return ids;
}

// Bookmarks identify the rows. With rows 1, 2, 3 stored and 2 (other values), 3, 5 there now, 1
// goes to `deleted`, 2 to `changed`, 5 to `added`, and 3 is left out.
StoredPeriods::Undo StoredPeriods::undoOf(const QList<Row>& stored, const QList<Row>& now)
{
    QHash<Dataset::Bookmark, const Row*> current;
    for (const Row& row : now)
        current.insert(row.at, &row);
    Undo undo;
    for (const Row& row : stored) {
        // take() removes each matched row from the hash, so what remains after the loop has no
        // stored counterpart. It gives null for a bookmark that is not there.
        const Row* same = current.take(row.at);
        if (same == nullptr)
            undo.deleted << row;
        else if (same->values != row.values)
            undo.changed << row;
    }
    // Walking `now` rather than the hash keeps the added rows in reading order.
    for (const Row& row : now)
        if (current.contains(row.at))
            undo.added << row.at;
    return undo;
}

void StoredPeriods::restore() const
{
    DbfDataset main;
    DbfDataset extra;
    openPeriodTables(main, extra, m_kind);
    const QList<Row> mainNow = mainRows(main, m_docNumber);
    // The preferential rows of main periods stored or added since.
    QList<qint64> ids = idsOf(m_main, main);
    for (const qint64 id : idsOf(mainNow, main))
        if (!ids.contains(id))
            ids << id;
    // Both differences are worked out before the first write, while the tables still show what the
    // editing left.
    const Undo mainUndo = undoOf(m_main, mainNow);
    const Undo extraUndo = undoOf(m_extra, extraRows(extra, ids));

    // Preferential rows come back before their main periods and go after them: a stop between
    // leaves rows that nothing reaches, never a main period short of its own.
    RowWrites writes;
    putBack(extra, extraUndo, writes);
    putBack(main, mainUndo, writes);
    removeAdded(main, mainUndo, writes);
    removeAdded(extra, extraUndo, writes);
    writes.commit();
}

void StoredPeriods::putBack(DbfDataset& rows, const Undo& undo, RowWrites& writes)
{
    for (const Row& row : undo.changed) {
        if (!rows.gotoBookmark(row.at))
            continue;
        writes.edit(rows);
        setValues(rows, row.values);
        writes.postBegun();
    }
    // A deleted row returns as an appended one. Its stored num_doc2 comes back with it, so main
    // and extra rows still find each other by value.
    for (const Row& row : undo.deleted) {
        writes.append(rows);
        setValues(rows, row.values);
        writes.postBegun();
    }
}

void StoredPeriods::removeAdded(DbfDataset& rows, const Undo& undo, RowWrites& writes)
{
    for (const Dataset::Bookmark at : undo.added)
        if (rows.gotoBookmark(at))
            writes.remove(rows);
}

} // namespace vorn

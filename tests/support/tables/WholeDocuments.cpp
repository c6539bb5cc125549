/*
 * Checks that an operation on a base folder can be killed at any of its table writes without
 * leaving a document that is neither old nor new. The tables are read into rows, and the links
 * between them give each reachable owner the list of its parts. Such a picture is taken before the
 * operation and after a whole run, and the one found after each stop is compared with both.
 * Counters are checked beside it against the highest number in use. The runs happen in child
 * processes, so only the files carry their results.
 */
#include "tests/support/tables/WholeDocuments.h"

#include "platform/dbf/DbfTable.h"
#include "tests/support/tables/StoppedRuns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test {
namespace {

struct Row
{
    QString text; // every field but memos, "name=value" each
    QHash<QString, QString> fields;
};

// A table with no file in the folder gives no rows, so links may name tables that a base lacks.
// Field names are lowered because the links and counters look them up in lower case.
QList<Row> rowsOf(const QString& folder, const QString& table)
{
    QList<Row> rows;
    if (!QFileInfo::exists(DbfTable::findFile(folder, table)))
        return rows;
    DbfTable t;
    t.open(folder, table);
    for (t.first(); !t.eof(); t.next()) {
        Row row;
        QStringList values;
        for (int i = 0; i < t.fieldCount(); ++i) {
            if (t.field(i).type == 'M')
                continue;
            const QString name = t.field(i).name.toLower();
            const QString value = t.value(i).toString();
            row.fields.insert(name, value);
            values << name + u'=' + value;
        }
        row.text = values.join(u' ');
        rows << row;
    }
    return rows;
}

// The rows of each table a window reaches.
class ReachableRows {
public:
    ReachableRows(const QString& folder, const QList<PartLink>& links) : m_folder(folder), m_links(links) {}

    // Follows the links upwards and keeps the result: a table that is no link's parts is reachable
    // whole, another keeps only rows whose key is held by a reachable owner. For szv4l.dbf this
    // asks for szv4s.dbf, which asks for szv4.dbf. The links must not form a circle, or the
    // recursion would not end. The reference returned may go stale when another table is added to
    // the hash.
    const QList<Row>& of(const QString& table)
    {
        if (const auto found = m_reachable.constFind(table); found != m_reachable.cend())
            return *found;
        QList<Row> rows = all(table);
        // Only the first link naming the table as parts decides, so a table should be the parts of
        // one owner table.
        const auto link = std::find_if(m_links.cbegin(), m_links.cend(),
                                       [&](const PartLink& l) { return l.parts == table; });
        if (link != m_links.cend()) {
            QSet<QString> owners;
            for (const Row& owner : of(link->owners))
                owners.insert(owner.fields.value(link->ownerKey));
            rows.removeIf([&](const Row& row) { return !owners.contains(row.fields.value(link->key)); });
        }
        return *m_reachable.insert(table, rows);
    }

    const QList<Row>& all(const QString& table)
    {
        if (!m_all.contains(table))
            m_all.insert(table, rowsOf(m_folder, table));
        return *m_all.constFind(table);
    }

private:
    QString m_folder;
    QList<PartLink> m_links;
    QHash<QString, QList<Row>> m_all;
    QHash<QString, QList<Row>> m_reachable;
};

// Drops the events that paint windows while it lives. A child forked from a program that has
// painted holds the raster engine's thread pool without its threads, and a large fill would
// wait for them for ever.
class NoPainting : public QObject {
public:
    // A filter on the application object sees events before their receivers do, so the application
    // must exist already.
    NoPainting() { QCoreApplication::instance()->installEventFilter(this); }
    ~NoPainting() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Expose:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

const QList<PartLink>& baseParts()
{
    static const QList<PartLink> links = [] {
        QList<PartLink> list{{u"anket.dbf"_s, u"num"_s, u"spisok.dbf"_s, u"num"_s}};
        // Each kind makes a chain of two links: szv4s.dbf belongs to szv4.dbf by num_doc, and
        // szv4l.dbf to szv4s.dbf by num_doc2.
        for (const QString& kind : {u"szv4"_s, u"szv3"_s, u"szv1"_s, u"szv6"_s, u"spv"_s}) {
            list.append({kind + u"s.dbf"_s, u"num_doc"_s, kind + u".dbf"_s, u"num_doc"_s});
            list.append({kind + u"l.dbf"_s, u"num_doc2"_s, kind + u"s.dbf"_s, u"num_doc2"_s});
        }
        list.append({u"szvk_org.dbf"_s, u"num_doc"_s, u"szvk.dbf"_s, u"num_doc"_s});
        list.append({u"szvk_st.dbf"_s, u"num_doc"_s, u"szvk.dbf"_s, u"num_doc"_s});
        list.append({u"szvks.dbf"_s, u"num_org"_s, u"szvk_org.dbf"_s, u"num_org"_s});
        list.append({u"szvkl.dbf"_s, u"num_doc2"_s, u"szvks.dbf"_s, u"num_doc2"_s});
        for (const auto& [rows, calculation] : {std::pair{u"rsv1zl.dbf"_s, u"rsv1.dbf"_s},
                                                {u"rsv1ras.dbf"_s, u"rsv1.dbf"_s},
                                                {u"rsv2p.dbf"_s, u"rsv2.dbf"_s},
                                                {u"rsv2zl.dbf"_s, u"rsv2.dbf"_s},
                                                {u"dsv3zl.dbf"_s, u"dsv3.dbf"_s}})
            list.append({rows, u"num_doc"_s, calculation, u"num_doc"_s});
        list.append({u"vygr_s.dbf"_s, u"pachka"_s, u"vygr_p.dbf"_s, u"pachka"_s});
        return list;
    }();
    return links;
}

DocumentParts::DocumentParts(const QString& folder, const QList<PartLink>& links)
{
    ReachableRows rows(folder, links);
    for (const PartLink& link : links) {
        QHash<QString, QStringList> partsByKey;
        // Parts are taken from all rows, since the reachable owners below choose among them; parts
        // whose owner is gone are thus left out of the picture.
        for (const Row& part : rows.all(link.parts))
            partsByKey[part.fields.value(link.key)] << link.parts + u": "_s + part.text;
        for (const Row& owner : rows.of(link.owners)) {
            const QString key = owner.fields.value(link.ownerKey);
            QStringList parts = partsByKey.value(key);
            // Sorted so that the same parts in another physical order compare as equal.
            parts.sort();
            // Appended, not assigned: szvk_org.dbf and szvk_st.dbf both belong to szvk.dbf by
            // num_doc and share one entry. An owner without parts still gets an empty list, so one
            // written ahead of its parts is noticed.
            m_owners[link.owners + u' ' + link.ownerKey + u'=' + key] << parts;
        }
    }
}

// Goes through the owners found in this picture only; one that is missing here is not reported. If
// an owner had two parts before and has three after, finding those two or those three is whole,
// while a mixture or a single one is reported. An owner known to neither picture is reported too.
QStringList DocumentParts::partlyWritten(const DocumentParts& before, const DocumentParts& after) const
{
    QStringList found;
    for (auto owner = m_owners.cbegin(); owner != m_owners.cend(); ++owner) {
        const auto was = before.m_owners.constFind(owner.key());
        const auto will = after.m_owners.constFind(owner.key());
        const bool whole = (was != before.m_owners.cend() && *was == *owner)
                           || (will != after.m_owners.cend() && *will == *owner);
        if (!whole)
            found << owner.key() + u" holds "_s + owner->join(u"; "_s);
    }
    found.sort();
    return found;
}

QStringList countersBehind(const QString& folder, const QList<CounterUse>& counters)
{
    QStringList behind;
    const QList<Row> numbers = rowsOf(folder, u"num.dbf"_s);
    for (const CounterUse& use : counters) {
        // Counters are read from the first row of num.dbf; with no row each counts as 0. A counter
        // at 7 is behind when the table holds 8, but not when it holds 7.
        const qint64 counter = numbers.isEmpty() ? 0 : numbers.first().fields.value(use.counter).toLongLong();
        qint64 highest = 0;
        for (const Row& row : rowsOf(folder, use.table))
            highest = std::max(highest, row.fields.value(use.number).toLongLong());
        if (counter < highest)
            behind << u"%1 = %2, %3 holds %4"_s.arg(use.counter).arg(counter).arg(use.table).arg(highest);
    }
    return behind;
}

void expectWholeDocumentsAtEveryStop(const QString& folder, const std::function<void()>& operation,
                                     const QList<CounterUse>& counters, const QList<PartLink>& links)
{
    // The filter is made inside the run, so it lives in the child and covers just the operation.
    const auto run = [&] {
        const NoPainting unpainted;
        operation();
    };
    const FolderSnapshot start(folder);
    const DocumentParts before(folder, links);
    const int writes = tableWritesOf(run);
    ASSERT_GT(writes, 0) << "the run failed or wrote nothing";
    // The counting run's child has left its changes in the folder, so this must be read before the
    // first restore.
    const DocumentParts after(folder, links);
    for (int stop = 1; stop <= writes; ++stop) {
        start.restore();
        // The stop number never exceeds the counted writes, so a run that finishes here made fewer
        // writes than the counting run did.
        ASSERT_EQ(runInChild(run, stop), ChildEnd::Stopped) << "write " << stop << " of " << writes;
        EXPECT_EQ(DocumentParts(folder, links).partlyWritten(before, after), QStringList())
            << "stopped before write " << stop << " of " << writes;
        EXPECT_EQ(countersBehind(folder, counters), QStringList()) << "stopped before write " << stop;
    }
    start.restore();
    // Run once more, unstopped, so that the folder ends in the state of a whole run.
    ASSERT_EQ(runInChild(run), ChildEnd::Finished);
    EXPECT_EQ(countersBehind(folder, counters), QStringList()) << "after the whole run";
}

} // namespace vorn::test

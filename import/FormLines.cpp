/*
 * Stores the service lines of a form in two linked tables, main lines and the extra lines under
 * them. write() first drops stored lines the reading lacks, if asked, then puts each main line
 * into editing or appends it, posts it, and does the same for its extra lines under the id the
 * main row holds. Ids inside a PeriodLists only tie its own lines together and are never stored;
 * the stored num_doc2 comes from the table. Separate cursors on the same files serve the search
 * for the next id, so the writing cursors keep their place.
 */
#include "import/FormLines.h"

#include "forms/MainPeriodIds.h"
#include "import/PacketLoader.h"
#include "platform/dbf/DbfTable.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The n_zap of the extra lines read under the main line with that reading id.
QSet<int> extrasOf(const PeriodLists& lines, int readingId)
{
    QSet<int> numbers;
    for (const TPeriodRow& extra : lines.ExtraPeriods) {
        if (extra.num_doc2 == readingId)
            numbers.insert(extra.n_zap);
    }
    return numbers;
}

// Removes the rows of the range whose n_zap is not among those kept.
template <class Visit>
void forEachInRange(DbfTable& table, const QVariantList& key, Visit visit)
{
    // The visit has to move the cursor itself, by next() or by remove(), after which the loop
    // counts on the following row being current. A visit that does neither would never reach the
    // end.
    table.setRangeValues(key, key);
    table.first();
    while (!table.eof())
        visit();
    table.cancelRange();
}

} // namespace

struct FormLines::Tables {
    DbfTable mains;
    DbfTable extras;
    DbfTable ids;      // the main table in the order of its ids
    DbfTable extraIds; // the preferential rows in the order of their main periods' ids
    // The 2010 forms keep only the number and dates of a main line, the conditions being in
    // its preferential rows.
    bool mainsHoldConditions = true;
};

FormLines::FormLines(const QString& folder, const QString& kind, FieldWriter writer)
    : m_tables(std::make_unique<Tables>())
    , m_writer(std::move(writer))
{
    m_tables->mains.open(folder, kind + u"s.dbf"_s);
    m_tables->mains.setIndexName(u"num_nzap"_s);
    // The presence of one condition field decides for the whole main table whether setLine() may
    // write conditions there.
    m_tables->mainsHoldConditions = m_tables->mains.fieldIndex(u"ter_us") >= 0;
    m_tables->extras.open(folder, kind + u"l.dbf"_s);
    m_tables->extras.setIndexName(u"num_nzap"_s);
    m_tables->ids.open(folder, kind + u"s.dbf"_s);
    m_tables->ids.setIndexName(u"num_doc2"_s);
    m_tables->extraIds.open(folder, kind + u"l.dbf"_s);
    m_tables->extraIds.setIndexName(u"num_nzap"_s);
}

// Defined here because the unique_ptr can destroy Tables only where that type is complete.
FormLines::~FormLines() = default;

QList<DbfTable*> FormLines::tables() const
{
    return {&m_tables->mains, &m_tables->extras};
}

void FormLines::write(const LineOwner& owner, const PeriodLists& lines, bool replacing)
{
    // Must precede the writing: rows that survive are then found by number and edited, which keeps
    // their ids.
    if (replacing)
        removeLinesMissingFrom(owner, lines);
    DbfTable& mains = m_tables->mains;
    const qint64 numDoc = owner.numDoc;
    for (const TPeriodRow& main : lines.MainPeriods) {
        placeMain(owner, main.n_zap);
        setLine(mains, main, m_tables->mainsHoldConditions);
        mains.post();
        // The id in the table, not main.num_doc2, which is only the reading id. A line read with
        // id 1 may be stored under 57; its extras are then picked by 1 and written under 57.
        const qint64 mainId = mains.value(u"num_doc2").toLongLong();
        for (const TPeriodRow& extra : lines.ExtraPeriods) {
            if (extra.num_doc2 != main.num_doc2)
                continue;
            placeExtra(numDoc, mainId, extra.n_zap);
            setLine(m_tables->extras, extra, true);
            m_tables->extras.post();
        }
    }
}

void FormLines::remove(const LineOwner& owner)
{
    // With no lines read, nothing is kept, so each main line in the owner's range goes together
    // with its extras.
    removeLinesMissingFrom(owner, {});
}

void FormLines::removeLinesMissingFrom(const LineOwner& owner, const PeriodLists& lines)
{
    // The extra lines a main line keeps: those of every main line read with its number, as the
    // later of two such lines is written over the earlier one.
    QHash<int, QSet<int>> kept;
    // The entry is created even when a line has no extras, and that alone keeps the main line. If
    // two lines numbered 1 were read, one with extras 1 and 2 and the other with extra 3, the
    // result is 1 → {1, 2, 3}.
    for (const TPeriodRow& main : lines.MainPeriods)
        kept[main.n_zap].unite(extrasOf(lines, main.num_doc2));

    DbfTable& mains = m_tables->mains;
    DbfTable& extras = m_tables->extras;
    forEachInRange(mains, {owner.key()}, [&] {
        const auto main = kept.constFind(static_cast<int>(mains.value(u"n_zap").toLongLong()));
        // Taken before the main row can be removed, as it is the only link to the extra rows.
        const qint64 mainId = mains.value(u"num_doc2").toLongLong();
        // Extras go before their main line, so none is left pointing at a removed id. The nested
        // range is set on the other table and does not disturb the outer walk.
        forEachInRange(extras, {mainId}, [&] {
            if (main == kept.constEnd() || !main->contains(static_cast<int>(extras.value(u"n_zap").toLongLong())))
                extras.remove();
            else
                extras.next();
        });
        if (main == kept.constEnd())
            mains.remove();
        else
            mains.next();
    });
}

DbfTable& FormLines::mains()
{
    return m_tables->mains;
}

DbfTable& FormLines::extras()
{
    return m_tables->extras;
}

qint64 FormLines::placeMain(const LineOwner& owner, int n_zap)
{
    DbfTable& mains = m_tables->mains;
    // The key is num_org when the owner has one, otherwise num_doc, so numbers need to be unique
    // only within that owner.
    if (standOnKey(mains, {owner.key(), n_zap})) {
        mains.edit();
        return mains.value(u"num_doc2").toLongLong();
    }
    const qint64 next = nextMainPeriodId(m_tables->ids, m_tables->extraIds);
    // The new row has no n_zap yet; the caller must set it before posting, or the line will not be
    // found by its number next time.
    mains.append();
    mains.setValue(u"num_doc", owner.numDoc);
    if (owner.numOrg)
        mains.setValue(u"num_org", *owner.numOrg);
    mains.setValue(u"num_doc2", next);
    return next;
}

void FormLines::placeExtra(qint64 numDoc, qint64 mainId, int n_zap)
{
    DbfTable& extras = m_tables->extras;
    // An extra line is sought under its main line's id, so the same n_zap may occur under several
    // main lines. On a row already there, num_doc and num_doc2 stay as they are.
    if (standOnKey(extras, {mainId, n_zap})) {
        extras.edit();
        return;
    }
    extras.append();
    extras.setValue(u"num_doc", numDoc);
    extras.setValue(u"num_doc2", mainId);
}

void FormLines::setLine(DbfTable& table, const TPeriodRow& line, bool conditions)
{
    FieldValues values = {{u"n_zap"_s, line.n_zap}, {u"d_beg"_s, line.d_beg}, {u"d_end"_s, line.d_end}};
    if (conditions) {
        values += FieldValues{{u"ter_us"_s, line.ter_us}, {u"koef"_s, line.koef},     {u"us_tr"_s, line.us_tr},
                              {u"kps"_s, line.kps},       {u"dolgn"_s, line.dolgn},    {u"its_osn"_s, line.its_osn},
                              {u"par1"_s, line.par1},     {u"par2"_s, line.par2},     {u"its_ds"_s, line.its_ds},
                              {u"v_let"_s, line.v_let},   {u"vpar1"_s, line.vpar1},   {u"vpar2"_s, line.vpar2},
                              {u"vpar3"_s, line.vpar3},   {u"dop_stag"_s, line.dop_stag}};
    }
    // Values go through the loader's writer instead of setValue(), so that its check of number
    // widths applies.
    m_writer(table, values);
}

PeriodLists withBlankDates(PeriodLists lines)
{
    // Works on the parameter's own copy; the caller's lists keep their zero dates.
    for (QList<TPeriodRow>* list : {&lines.MainPeriods, &lines.ExtraPeriods}) {
        for (TPeriodRow& line : *list) {
            line.d_beg = withoutZeroDate(line.d_beg);
            line.d_end = withoutZeroDate(line.d_end);
        }
    }
    return lines;
}

qint64 placeOrganisation(DbfTable& rows, DbfTable& ids, qint64 numDoc, int n_zap)
{
    if (standOnKey(rows, {numDoc, n_zap})) {
        rows.edit();
        return rows.value(u"num_org").toLongLong();
    }
    ids.last();
    // The last row in num_org order holds the greatest number: 7 gives 8, and an empty table
    // starts at 1.
    const qint64 next = ids.isEmpty() ? 1 : ids.value(u"num_org").toLongLong() + 1;
    rows.append();
    rows.setValue(u"num_doc", numDoc);
    rows.setValue(u"num_org", next);
    return next;
}

} // namespace vorn

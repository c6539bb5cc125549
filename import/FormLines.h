#pragma once

#include "printing/Szv6Records.h"

#include "import/PersonRecords.h"
#include "platform/dbf/DbfTable.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

// Whose lines they are: a form (num_doc), or for SZV-K a period of activity of the form
// (num_org), which then keys the main lines.
struct LineOwner {
    qint64 numDoc = 0;
    std::optional<qint64> numOrg;

    qint64 key() const { return numOrg.value_or(numDoc); }
};

// The service lines of one form as the imports write them: the main lines into the table with
// the suffix s (tags num_nzap and num_doc2), each main line's extra (preferential) lines into
// the one with the suffix l (tag num_nzap over the main line's num_doc2). A line is matched by its
// number, so a form loaded again keeps the ids of its lines; a new main line takes the next id
// of the whole table.
class FormLines {
public:
    // Sets a row's values; the loader's, which warns of a number too wide for its field.
    using FieldWriter = std::function<void(DbfTable& table, const FieldValues& values)>;

    // The two tables of a kind ("szv4", "szv6", "spv", "szvk"), opened in the base folder.
    FormLines(const QString& folder, const QString& kind, FieldWriter writer);
    ~FormLines();
    FormLines(const FormLines&) = delete;
    FormLines& operator=(const FormLines&) = delete;

    // Writes the lines read of the owner: main lines in reading order, each followed by the
    // extra lines of its reading id. With `replacing`, the stored lines the owner's reading
    // lacks go first, so the owner holds what was read and no more.
    void write(const LineOwner& owner, const PeriodLists& lines, bool replacing);
    // Removes every line of the owner.
    void remove(const LineOwner& owner);
    // The cursors it writes through.
    QList<DbfTable*> tables() const;

    // For loaders that fill the lines field by field: the main table put into editing on the
    // owner's line n_zap, appended with the next id when missing; returns the line's id. The
    // extra table likewise on the main line's extra line n_zap. The caller sets the fields
    // and posts.
    qint64 placeMain(const LineOwner& owner, int n_zap);
    void placeExtra(qint64 numDoc, qint64 mainId, int n_zap);
    DbfTable& mains();
    DbfTable& extras();

private:
    void removeLinesMissingFrom(const LineOwner& owner, const PeriodLists& lines);
    // The line's number and dates, and, with `conditions`, its conditions of service.
    void setLine(DbfTable& table, const TPeriodRow& line, bool conditions);

    struct Tables;
    std::unique_ptr<Tables> m_tables;
    FieldWriter m_writer;
};

// The lines of a packet with the zero date, which stands for a date the packet did not give,
// blank.
PeriodLists withBlankDates(PeriodLists lines);

// Walks the rows of a key range of the table's tag in order; the range is dropped afterwards.
template <class Visit>
void forEachOf(DbfTable& table, const QVariantList& key, Visit visit)
{
    table.setRangeValues(key, key);
    for (table.first(); !table.eof(); table.next())
        visit();
    table.cancelRange();
}

// The SZV-K organisation row (szvk_org.dbf, `rows` on its tag num_nzap) of the form's number
// n_zap put into editing, appended with the next num_org (`ids`: the table on its tag num_org)
// when missing; returns its num_org. The caller sets the fields and posts.
qint64 placeOrganisation(DbfTable& rows, DbfTable& ids, qint64 numDoc, int n_zap);

} // namespace vorn

#pragma once

#include "printing/Szv6Records.h"

#include "import/PersonRecords.h"

#include <QString>
#include <functional>
#include <memory>

namespace vorn {

class DbfTable;

// The service lines of one form as the imports write them: the main lines into the table with
// the suffix s (tags num_nzap and num_doc2), each main line's extra (preferential) lines into
// the one with the suffix l (tag num_nzap over the main line's num_doc2). A line is matched by its
// number, so a form loaded again keeps the ids of its lines; a new main line takes the next id
// of the whole table.
class FormLines {
public:
    // Sets a row's values; the loader's, which warns of a number too wide for its field.
    using FieldWriter = std::function<void(DbfTable& table, const FieldValues& values)>;

    // The two tables of a kind ("szv4", "szv6", "spv"), opened in the base folder.
    FormLines(const QString& folder, const QString& kind, FieldWriter writer);
    ~FormLines();
    FormLines(const FormLines&) = delete;
    FormLines& operator=(const FormLines&) = delete;

    // Writes the lines read of the form `numDoc`: main lines in reading order, each followed by
    // the extra lines of its reading id. With `replacing`, the stored lines the form read lacks
    // go first, so the form holds what was read and no more.
    void write(qint64 numDoc, const PeriodLists& lines, bool replacing);
    // The cursors it writes through.
    QList<DbfTable*> tables() const;

private:
    void removeLinesMissingFrom(qint64 numDoc, const PeriodLists& lines);
    // Stands the main table on the form's line n_zap, appended with the next id when missing.
    void placeMain(qint64 numDoc, int n_zap);
    void placeExtra(qint64 numDoc, qint64 mainId, int n_zap);
    // The line's number and dates, and, with `conditions`, its conditions of service.
    void setLine(DbfTable& table, const TPeriodRow& line, bool conditions);

    struct Tables;
    std::unique_ptr<Tables> m_tables;
    FieldWriter m_writer;
};

} // namespace vorn

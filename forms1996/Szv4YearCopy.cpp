#include "forms1996/Szv4YearCopy.h"

#include "platform/data/DbfDataset.h"
#include "forms/MainPeriodIds.h"
#include "foundation/tables/Counter.h"

#include <QSet>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace vorn {

std::optional<QDate> Perenos_daty(const QDate& date, int year)
{
    if (!date.isValid() || !QDate::isValid(year, date.month(), date.day()))
        return std::nullopt;
    return QDate(year, date.month(), date.day());
}

void writeMovedDate(Dataset& row, const QString& field, const QDate& date, int year)
{
    if (!date.isValid())
        row.setValue(field, QDate());
    else if (const auto moved = Perenos_daty(date, year))
        row.setValue(field, *moved);
}

namespace {

// The header fields taken from the source form as they are.
const QStringList kHeaderFields = {u"kateg"_s,    u"doptarif"_s, u"tip_sved"_s, u"vid_kor"_s,  u"dohod"_s,
                                   u"strah"_s,    u"nakop"_s,    u"dop"_s,      u"netr_mes"_s, u"netr_day"_s,
                                   u"otp_mes"_s,  u"otp_day"_s,  u"sum_podr"_s, u"podr_str"_s, u"podr_nak"_s,
                                   u"tip_szv"_s,  u"ter_us"_s,   u"koef"_s,     u"tip_stag"_s, u"its_ds"_s,
                                   u"v_let"_s};
// The fields of a main period or preferential row taken as they are; the dates move.
const QStringList kPeriodFields = {u"n_zap"_s,   u"ter_us"_s, u"koef"_s,  u"us_tr"_s, u"kps"_s,
                                   u"dolgn"_s,   u"its_osn"_s, u"par1"_s, u"par2"_s,  u"its_ds"_s,
                                   u"v_let"_s,   u"vpar1"_s,  u"vpar2"_s, u"vpar3"_s, u"dop_stag"_s};

// The positions of the fields in a table, found once: the copy reads and writes them for
// every row.
QList<int> positionsOf(const Dataset& table, const QStringList& fields)
{
    QList<int> positions;
    for (const QString& field : fields)
        positions << table.requireField(field);
    return positions;
}

QVariantList valuesOf(const Dataset& row, const QList<int>& fields)
{
    QVariantList values;
    values.reserve(fields.size());
    for (const int field : fields)
        values << row.value(field);
    return values;
}

void setValues(Dataset& row, const QList<int>& fields, const QVariantList& values)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        row.setValue(fields[i], values[i]);
}

struct PeriodCopy
{
    qint64 id = 0;  // num_doc2: a main period's own, a preferential row's main period's
    int number = 0; // n_zap
    QDate begin;
    QDate end;
    QVariantList values; // kPeriodFields

    static PeriodCopy of(const Dataset& row, const QList<int>& fields)
    {
        return {row.asInteger(u"num_doc2"_s), int(row.asInteger(u"n_zap"_s)),
                row.asDate(u"d_beg"_s), row.asDate(u"d_end"_s), valuesOf(row, fields)};
    }
};

// One source form held whole before anything is written.
struct FormCopy
{
    qint64 person = 0;
    QString infoKind;
    QString correction;
    QVariantList header; // kHeaderFields
    QList<PeriodCopy> mains;
    QList<PeriodCopy> rows;
};

// The run's cursors on the SZV-4 tables of one base: the walk over the headers, the search
// for targets, the periods and rows, and the ids of new main periods.
class Szv4YearCopy {
public:
    Szv4YearCopy(const QString& folder, const Szv4YearCopyRequest& request, const QDate& today)
        : m_request(request), m_today(today), m_counter(folder), m_ids(folder, u"szv4"_s)
    {
        open(m_walk, folder, u"szv4.dbf"_s, u"num_period"_s);
        open(m_targets, folder, u"szv4.dbf"_s, u"num_period"_s);
        open(m_mains, folder, u"szv4s.dbf"_s, u"num_nzap"_s);
        open(m_rows, folder, u"szv4l.dbf"_s, u"num_nzap"_s);
        m_headerFields = positionsOf(m_walk, kHeaderFields);
        m_mainFields = positionsOf(m_mains, kPeriodFields);
        m_rowFields = positionsOf(m_rows, kPeriodFields);
    }

    Szv4YearCopyResult run(const std::function<void(int done, int total)>& progress)
    {
        const int total = m_walk.recordCount();
        int passed = 0;
        for (m_walk.first(); !m_walk.eof(); m_walk.next()) {
            if (isSource(m_walk)) {
                const Dataset::Bookmark here = m_walk.bookmark();
                copy(read());
                m_walk.gotoBookmark(here);
            }
            if (progress)
                progress(++passed, std::max(total, passed)); // the forms written ahead are passed too
        }
        return m_result;
    }

private:
    static void open(DbfDataset& dataset, const QString& folder, const QString& table, const QString& tag)
    {
        dataset.open(folder, table);
        dataset.setIndexName(tag);
    }

    bool isSource(const Dataset& form) const
    {
        return form.asInteger(u"period"_s) == m_request.sourceYear && form.asString(u"tip_sved"_s) == m_request.infoKind
               && form.asString(u"vid_kor"_s) == m_request.correction;
    }

    FormCopy read()
    {
        FormCopy form{m_walk.asInteger(u"num"_s), m_walk.asString(u"tip_sved"_s), m_walk.asString(u"vid_kor"_s),
                      valuesOf(m_walk, m_headerFields), {}, {}};
        const qint64 number = m_walk.asInteger(u"num_doc"_s);
        m_mains.setRange({number}, {number});
        for (; !m_mains.eof(); m_mains.next())
            form.mains << PeriodCopy::of(m_mains, m_mainFields);
        for (const PeriodCopy& main : std::as_const(form.mains)) {
            m_rows.setRange({main.id}, {main.id});
            for (; !m_rows.eof(); m_rows.next())
                form.rows << PeriodCopy::of(m_rows, m_rowFields);
        }
        return form;
    }

    // The person's form of the target year with the same kind and correction: the last in
    // tag order.
    bool findTarget(const FormCopy& form)
    {
        const QVariantList key = {form.person, m_request.targetYear, form.infoKind};
        m_targets.setRange(key, key);
        std::optional<Dataset::Bookmark> found;
        for (; !m_targets.eof(); m_targets.next()) {
            if (m_targets.asString(u"vid_kor"_s) == form.correction)
                found = m_targets.bookmark();
        }
        return found && m_targets.gotoBookmark(*found);
    }

    // The counter first, then the periods, each preferential row before its main period and
    // the main periods before the form that leads to them (foundation/tables/WriteOrder.h): a
    // stop midway leaves rows that nothing reaches, never a new form short of its periods.
    void copy(const FormCopy& form)
    {
        const bool exists = findTarget(form);
        if (exists && !m_request.replace) {
            ++m_result.skipped;
            return;
        }
        qint64 number = 0;
        if (exists) {
            number = m_targets.asInteger(u"num_doc"_s);
        } else {
            try {
                number = m_counter.next(u"num_szv4"_s);
            } catch (const DbfError& error) {
                throw datasetErrorOf(error);
            }
        }
        writePeriods(number, form);
        if (exists) {
            m_targets.edit();
        } else {
            m_targets.append();
            m_targets.setValue(u"num"_s, form.person);
            m_targets.setValue(u"check"_s, false);
            m_targets.setValue(u"num_doc"_s, number);
        }
        m_targets.setValue(u"period"_s, m_request.targetYear);
        setValues(m_targets, m_headerFields, form.header);
        m_targets.setValue(u"d_zapol"_s, m_today);
        m_targets.post();
        ++m_result.copied;
    }

    void writePeriods(qint64 target, const FormCopy& form)
    {
        QSet<int> mainNumbers;
        for (const PeriodCopy& main : form.mains) {
            mainNumbers << main.number;
            m_mains.cancelRange(); // a search looks only inside the range
            const bool found = m_mains.findKey({target, main.number});
            const qint64 id = found ? m_mains.asInteger(u"num_doc2"_s) : m_ids.next();
            writeRows(target, id, main.id, form.rows);
            if (found) {
                m_mains.edit();
            } else {
                m_mains.append();
                m_mains.setValue(u"num_doc"_s, target);
                m_mains.setValue(u"num_doc2"_s, id);
            }
            write(m_mains, m_mainFields, main);
        }
        removeMainsBut(target, mainNumbers);
    }

    // The preferential rows of the source's main period `source` under the main period `id`.
    void writeRows(qint64 target, qint64 id, qint64 source, const QList<PeriodCopy>& rows)
    {
        QSet<int> rowNumbers;
        for (const PeriodCopy& row : rows) {
            if (row.id != source)
                continue;
            rowNumbers << row.number;
            m_rows.cancelRange();
            if (m_rows.findKey({id, row.number})) {
                m_rows.edit();
            } else {
                m_rows.append();
                m_rows.setValue(u"num_doc"_s, target);
                m_rows.setValue(u"num_doc2"_s, id);
            }
            write(m_rows, m_rowFields, row);
        }
        removeRowsBut(id, rowNumbers);
    }

    void write(Dataset& period, const QList<int>& fields, const PeriodCopy& source)
    {
        setValues(period, fields, source.values);
        moveDate(period, u"d_beg"_s, source.begin);
        moveDate(period, u"d_end"_s, source.end);
        period.post();
    }

    void moveDate(Dataset& period, const QString& field, const QDate& date)
    {
        writeMovedDate(period, field, date, m_request.targetYear);
    }

    // A replaced form keeps none of its own periods or rows that the source lacks.
    void removeRowsBut(qint64 main, const QSet<int>& kept)
    {
        m_rows.setRange({main}, {main});
        while (!m_rows.eof()) {
            if (m_rows.asInteger(u"num_doc2"_s) == main && !kept.contains(int(m_rows.asInteger(u"n_zap"_s))))
                m_rows.remove();
            else
                m_rows.next();
        }
    }

    void removeMainsBut(qint64 form, const QSet<int>& kept)
    {
        m_mains.setRange({form}, {form});
        while (!m_mains.eof()) {
            if (m_mains.asInteger(u"num_doc"_s) != form || kept.contains(int(m_mains.asInteger(u"n_zap"_s)))) {
                m_mains.next();
                continue;
            }
            const qint64 id = m_mains.asInteger(u"num_doc2"_s);
            m_mains.remove();
            removeRowsBut(id, {});
        }
    }

    Szv4YearCopyRequest m_request;
    QDate m_today;
    Counter m_counter;
    MainPeriodIds m_ids;
    DbfDataset m_walk;
    DbfDataset m_targets;
    DbfDataset m_mains;
    DbfDataset m_rows;
    QList<int> m_headerFields; // kHeaderFields in szv4.dbf
    QList<int> m_mainFields;   // kPeriodFields in szv4s.dbf
    QList<int> m_rowFields;    // kPeriodFields in szv4l.dbf
    Szv4YearCopyResult m_result;
};

} // namespace

Szv4YearCopyResult copySzv4Year(const QString& baseFolder, const Szv4YearCopyRequest& request, const QDate& today,
                                const std::function<void(int done, int total)>& progress)
{
    std::optional<Szv4YearCopy> run;
    try {
        run.emplace(baseFolder, request, today);
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
    return run->run(progress);
}

} // namespace vorn

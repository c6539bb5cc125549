#include "forms1996/Szv4ToSzv6.h"

#include "forms/FormKinds.h"
#include "forms/MainPeriodIds.h"
#include "forms/PersonNames.h"
#include "forms1996/Szv4YearCopy.h"
#include "forms2010/ReportingPeriods2010.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Dates.h"
#include "foundation/tables/Counter.h"

#include <QSet>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {

ServicePeriodRow ServicePeriodRow::read(const Dataset& row)
{
    ServicePeriodRow p;
    p.n_zap = int(row.asInteger(u"n_zap"_s));
    p.d_beg = row.asDate(u"d_beg"_s);
    p.d_end = row.asDate(u"d_end"_s);
    p.ter_us = row.asString(u"ter_us"_s);
    p.koef = row.asFloat(u"koef"_s);
    p.us_tr = row.asString(u"us_tr"_s);
    p.kps = row.asString(u"kps"_s);
    p.dolgn = row.asString(u"dolgn"_s);
    p.its_osn = row.asString(u"its_osn"_s);
    p.par1 = row.asInteger(u"par1"_s);
    p.par2 = row.asInteger(u"par2"_s);
    p.its_ds = row.asString(u"its_ds"_s);
    p.v_let = row.asString(u"v_let"_s);
    p.vpar1 = row.asInteger(u"vpar1"_s);
    p.vpar2 = row.asInteger(u"vpar2"_s);
    p.vpar3 = row.asFloat(u"vpar3"_s);
    p.dop_stag = row.asInteger(u"dop_stag"_s);
    return p;
}

bool ServicePeriodRow::carriesConditionCode() const
{
    const bool anyText = !(ter_us.trimmed().isEmpty() && us_tr.trimmed().isEmpty() && kps.trimmed().isEmpty()
                           && its_osn.trimmed().isEmpty() && its_ds.trimmed().isEmpty() && v_let.trimmed().isEmpty());
    // vpar3 counts as its whole number, halves to the even neighbour (std::nearbyint)
    return anyText || koef != 0 || par1 != 0 || par2 != 0 || vpar1 != 0 || vpar2 != 0 || std::nearbyint(vpar3) != 0;
}

QList<Szv6MainPeriod> szv6Periods(const QList<Szv4MainPeriod>& periods)
{
    QList<Szv6MainPeriod> result;
    result.reserve(periods.size());
    for (const Szv4MainPeriod& source : periods) {
        Szv6MainPeriod main{source.period.n_zap, source.period.d_beg, source.period.d_end, {}};
        const bool ownRow = source.period.carriesConditionCode();
        if (ownRow) {
            ServicePeriodRow first = source.period;
            first.n_zap = 1;
            first.dop_stag = 1;
            main.extra.append(first);
        }
        for (ServicePeriodRow row : source.extra) {
            if (ownRow)
                ++row.n_zap;
            main.extra.append(row);
        }
        result.append(main);
    }
    return result;
}

namespace {

// A period's dates moved into a reporting period's year, where the day exists there.
struct MovedDates
{
    QDate d_beg;
    QDate d_end;
};

// The dates kept within the bounds; nothing when the period lies wholly outside.
std::optional<MovedDates> datesWithin(const QDate& d_beg, const QDate& d_end, int year, const PeriodBounds& bounds)
{
    // A day the year lacks is kept for Perenos_daty to leave unwritten; it lies where 28
    // February does, and no bound falls between the two.
    const auto moved = [year](const QDate& date) -> std::pair<QDate, QDate> {
        if (!date.isValid())
            return {date, date};
        if (const std::optional<QDate> day = Perenos_daty(date, year))
            return {*day, *day};
        return {date, QDate(year, 2, 28)};
    };
    auto [begin, beginsAt] = moved(d_beg);
    auto [end, endsAt] = moved(d_end);
    if ((beginsAt.isValid() && beginsAt > bounds.last) || (endsAt.isValid() && endsAt < bounds.first))
        return std::nullopt;
    if (beginsAt.isValid() && beginsAt < bounds.first)
        begin = bounds.first;
    if (endsAt.isValid() && endsAt > bounds.last)
        end = bounds.last;
    return MovedDates{begin, end};
}

} // namespace

QList<Szv6MainPeriod> szv6PeriodsWithin(const QList<Szv6MainPeriod>& periods, int year, const PeriodBounds& bounds)
{
    QList<Szv6MainPeriod> result;
    for (const Szv6MainPeriod& source : periods) {
        const std::optional<MovedDates> dates = datesWithin(source.d_beg, source.d_end, year, bounds);
        if (!dates)
            continue;
        Szv6MainPeriod main{int(result.size()) + 1, dates->d_beg, dates->d_end, {}};
        for (const ServicePeriodRow& row : source.extra) {
            if (const std::optional<MovedDates> rowDates = datesWithin(row.d_beg, row.d_end, year, bounds)) {
                ServicePeriodRow kept = row;
                kept.n_zap = int(main.extra.size()) + 1;
                kept.d_beg = rowDates->d_beg;
                kept.d_end = rowDates->d_end;
                main.extra.append(kept);
            }
        }
        result.append(main);
    }
    return result;
}

QString szv6KindOf(const QString& vid_kor)
{
    const QString kind = vid_kor.trimmed();
    return kind.isEmpty() ? formKind::initial : kind;
}

namespace {


// The header fields an SZV-6 form takes over from the SZV-4 one.
struct Szv4Header
{
    qint64 num = 0;
    QString kateg;
    QString kind;
    qint64 tip_szv = 0;
    QString ter_us;
    double koef = 0;
    qint64 tip_stag = 0;
    QString its_ds;
    QString v_let;
};

void openTable(DbfDataset& table, const QString& folder, const QString& name, const QString& tag)
{
    table.open(folder, name);
    table.setIndexName(tag);
}

// The tables of one run. The SZV-6 cursors stay on their tags.
class Szv4ToSzv6Copy {
public:
    Szv4ToSzv6Copy(const QString& folder, const Szv4ToSzv6Request& request)
        : m_request(request), m_counter(folder), m_mainIds(folder, u"szv6"_s)
    {
        openTable(m_szv4, folder, u"szv4.dbf"_s, u"num_period"_s);
        openTable(m_szv4s, folder, u"szv4s.dbf"_s, u"num_nzap"_s);
        openTable(m_szv4l, folder, u"szv4l.dbf"_s, u"num_nzap"_s);
        openTable(m_szv6, folder, u"szv6.dbf"_s, u"num_period"_s);
        openTable(m_szv6s, folder, u"szv6s.dbf"_s, u"num_nzap"_s);
        openTable(m_szv6l, folder, u"szv6l.dbf"_s, u"num_nzap"_s);
    }

    Szv4ToSzv6Result run(const std::function<void(int, int)>& progress)
    {
        const int total = m_szv4.recordCount();
        int done = 0;
        for (m_szv4.first(); !m_szv4.eof(); m_szv4.next()) {
            if (isSource())
                copyForm();
            if (progress)
                progress(++done, total);
        }
        return m_result;
    }

private:
    bool isSource() const
    {
        return m_szv4.asInteger(u"period"_s) == m_request.sourceYear && m_szv4.asString(u"tip_sved"_s) == formKind::initial
               && m_szv4.asString(u"vid_kor"_s).trimmed() == m_request.correction;
    }

    Szv4Header header() const
    {
        Szv4Header h;
        h.num = m_szv4.asInteger(u"num"_s);
        h.kateg = m_szv4.asString(u"kateg"_s);
        h.kind = szv6KindOf(m_szv4.asString(u"vid_kor"_s));
        h.tip_szv = m_szv4.asInteger(u"tip_szv"_s);
        h.ter_us = m_szv4.asString(u"ter_us"_s);
        h.koef = m_szv4.asFloat(u"koef"_s);
        h.tip_stag = m_szv4.asInteger(u"tip_stag"_s);
        h.its_ds = m_szv4.asString(u"its_ds"_s);
        h.v_let = m_szv4.asString(u"v_let"_s);
        return h;
    }

    QList<Szv4MainPeriod> periodsOf(qint64 form)
    {
        QList<Szv4MainPeriod> periods;
        m_szv4s.setRange({form}, {form});
        for (m_szv4s.first(); !m_szv4s.eof(); m_szv4s.next()) {
            Szv4MainPeriod main{ServicePeriodRow::read(m_szv4s), {}};
            const qint64 id = m_szv4s.asInteger(u"num_doc2"_s);
            m_szv4l.setRange({id}, {id});
            for (m_szv4l.first(); !m_szv4l.eof(); m_szv4l.next())
                main.extra.append(ServicePeriodRow::read(m_szv4l));
            periods.append(main);
        }
        return periods;
    }

    // Positions m_szv6 on the person's last form of the year, period, kind and category.
    bool findTarget(const Szv4Header& h)
    {
        const QVariantList key{h.num, m_request.year, m_request.period, h.kind};
        m_szv6.setRange(key, key);
        std::optional<Dataset::Bookmark> found;
        for (m_szv6.first(); !m_szv6.eof(); m_szv6.next())
            if (m_szv6.asString(u"kateg"_s) == h.kateg)
                found = m_szv6.bookmark();
        m_szv6.cancelRange();
        return found && m_szv6.gotoBookmark(*found);
    }

    // The counter first, then the periods, each preferential row before its main period and
    // the main periods before the form that leads to them (foundation/tables/WriteOrder.h): a
    // stop midway leaves rows that nothing reaches, never a new form short of its periods.
    void copyForm()
    {
        const Szv4Header h = header();
        const QList<Szv6MainPeriod> periods = periodsWithin(szv6Periods(periodsOf(m_szv4.asInteger(u"num_doc"_s))));
        const bool exists = findTarget(h);
        if (exists && !m_request.replace) {
            ++m_result.skipped;
            return;
        }
        const qint64 form = exists ? m_szv6.asInteger(u"num_doc"_s) : m_counter.next(u"num_szv6"_s);
        if (exists)
            removePeriodsBeyond(form, periods);
        for (const Szv6MainPeriod& main : periods)
            writeMain(form, main);
        if (exists) {
            m_szv6.edit();
        } else {
            m_szv6.append();
            m_szv6.setValue(u"num"_s, h.num);
            m_szv6.setValue(u"check"_s, false);
            m_szv6.setValue(u"num_doc"_s, form);
        }
        writeHeader(h);
        if (!holdsSums())
            m_result.unpaid.append({h.num, h.kateg});
        ++m_result.copied;
    }

    // A code without bounds lets no period in, as in the form's editor.
    QList<Szv6MainPeriod> periodsWithin(const QList<Szv6MainPeriod>& periods) const
    {
        const std::optional<PeriodBounds> bounds = Granitsy_perioda(m_request.year, m_request.period);
        return bounds ? szv6PeriodsWithin(periods, m_request.year, *bounds) : QList<Szv6MainPeriod>{};
    }

    bool holdsSums() const
    {
        for (const QString& field : {u"dohod"_s, u"strah"_s, u"nakop"_s})
            if (m_szv6.asFloat(field) != 0)
                return true;
        return false;
    }

    void writeHeader(const Szv4Header& h)
    {
        m_szv6.setValue(u"period"_s, m_request.year);
        m_szv6.setValue(u"kvartal"_s, m_request.period);
        m_szv6.setValue(u"kateg"_s, h.kateg);
        m_szv6.setValue(u"tip_sved"_s, h.kind);
        m_szv6.setValue(u"d_zapol"_s, today());
        m_szv6.setValue(u"tip_szv"_s, h.tip_szv);
        m_szv6.setValue(u"ter_us"_s, h.ter_us);
        m_szv6.setValue(u"koef"_s, h.koef);
        m_szv6.setValue(u"tip_stag"_s, h.tip_stag);
        m_szv6.setValue(u"its_ds"_s, h.its_ds);
        m_szv6.setValue(u"v_let"_s, h.v_let);
        m_szv6.post();
    }

    // A replaced form keeps no main period or preferential row that the copy lacks.
    void removePeriodsBeyond(qint64 form, const QList<Szv6MainPeriod>& periods)
    {
        QHash<int, QSet<int>> kept;
        for (const Szv6MainPeriod& main : periods) {
            QSet<int>& rows = kept[main.n_zap];
            for (const ServicePeriodRow& row : main.extra)
                rows.insert(row.n_zap);
        }
        m_szv6s.setRange({form}, {form});
        for (m_szv6s.first(); !m_szv6s.eof();) {
            const auto main = kept.constFind(int(m_szv6s.asInteger(u"n_zap"_s)));
            const qint64 id = m_szv6s.asInteger(u"num_doc2"_s);
            // A main period goes before its preferential rows.
            if (main == kept.cend())
                m_szv6s.remove();
            else
                m_szv6s.next();
            m_szv6l.setRange({id}, {id});
            for (m_szv6l.first(); !m_szv6l.eof();) {
                if (main == kept.cend() || !main->contains(int(m_szv6l.asInteger(u"n_zap"_s))))
                    m_szv6l.remove();
                else
                    m_szv6l.next();
            }
        }
        m_szv6l.cancelRange();
        m_szv6s.cancelRange();
    }

    void writeMain(qint64 form, const Szv6MainPeriod& main)
    {
        const int year = m_request.year;
        const bool found = m_szv6s.findKey({form, main.n_zap});
        const qint64 id = found ? m_szv6s.asInteger(u"num_doc2"_s) : m_mainIds.next();
        for (const ServicePeriodRow& row : main.extra)
            writeExtra(form, id, row);
        if (found) {
            m_szv6s.edit();
        } else {
            m_szv6s.append();
            m_szv6s.setValue(u"num_doc"_s, form);
            m_szv6s.setValue(u"num_doc2"_s, id);
        }
        m_szv6s.setValue(u"n_zap"_s, main.n_zap);
        writeMovedDate(m_szv6s, u"d_beg"_s, main.d_beg, year);
        writeMovedDate(m_szv6s, u"d_end"_s, main.d_end, year);
        m_szv6s.post();
    }

    void writeExtra(qint64 form, qint64 main, const ServicePeriodRow& row)
    {
        if (m_szv6l.findKey({main, row.n_zap})) {
            m_szv6l.edit();
        } else {
            m_szv6l.append();
            m_szv6l.setValue(u"num_doc"_s, form);
            m_szv6l.setValue(u"num_doc2"_s, main);
        }
        m_szv6l.setValue(u"n_zap"_s, row.n_zap);
        writeMovedDate(m_szv6l, u"d_beg"_s, row.d_beg, m_request.year);
        writeMovedDate(m_szv6l, u"d_end"_s, row.d_end, m_request.year);
        m_szv6l.setValue(u"ter_us"_s, row.ter_us);
        m_szv6l.setValue(u"koef"_s, row.koef);
        m_szv6l.setValue(u"us_tr"_s, row.us_tr);
        m_szv6l.setValue(u"kps"_s, row.kps);
        m_szv6l.setValue(u"dolgn"_s, row.dolgn);
        m_szv6l.setValue(u"its_osn"_s, row.its_osn);
        m_szv6l.setValue(u"par1"_s, row.par1);
        m_szv6l.setValue(u"par2"_s, row.par2);
        m_szv6l.setValue(u"its_ds"_s, row.its_ds);
        m_szv6l.setValue(u"v_let"_s, row.v_let);
        m_szv6l.setValue(u"vpar1"_s, row.vpar1);
        m_szv6l.setValue(u"vpar2"_s, row.vpar2);
        m_szv6l.setValue(u"vpar3"_s, row.vpar3);
        m_szv6l.setValue(u"dop_stag"_s, row.dop_stag);
        m_szv6l.post();
    }

    Szv4ToSzv6Request m_request;
    Counter m_counter;
    DbfDataset m_szv4, m_szv4s, m_szv4l;
    DbfDataset m_szv6, m_szv6s, m_szv6l;
    MainPeriodIds m_mainIds;
    Szv4ToSzv6Result m_result;
};

constexpr qsizetype kNamedForms = 10;

} // namespace

Szv4ToSzv6Result copySzv4ToSzv6(const QString& baseFolder, const Szv4ToSzv6Request& request,
                                const std::function<void(int done, int total)>& progress)
{
    try {
        Szv4ToSzv6Copy copy(baseFolder, request);
        return copy.run(progress);
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
}

QString szv4ToSzv6EndMessage(const QString& baseFolder, const Szv4ToSzv6Result& result)
{
    QString message = u"Копирование СЗВ-4 в СЗВ-6 завершено.\rСкопировано: %1\rПропущено  : %2"_s.arg(result.copied)
                          .arg(result.skipped);
    if (result.unpaid.isEmpty())
        return message;
    const QList<CopiedSzv6Form> named = result.unpaid.mid(0, kNamedForms);
    QSet<qint64> persons;
    for (const CopiedSzv6Form& form : named)
        persons.insert(form.person);
    QHash<qint64, QString> names;
    try {
        names = personNames(baseFolder, persons);
    } catch (const DbfError& error) {
        throw datasetErrorOf(error);
    }
    message += u"\rСуммы дохода и взносов не копируются: их нужно ввести в формах (%1):"_s.arg(result.unpaid.size());
    for (const CopiedSzv6Form& form : named)
        message += u'\r' + names.value(form.person, u"№ "_s + QString::number(form.person)) + u", "_s + form.kateg.trimmed();
    if (result.unpaid.size() > named.size())
        message += u"\rи еще "_s + QString::number(result.unpaid.size() - named.size());
    return message;
}

} // namespace vorn

#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class Dataset;
struct PeriodBounds;

// The dates and condition codes of one service period row, as the SZV-4 and SZV-6 period
// tables both keep them.
struct ServicePeriodRow
{
    int n_zap = 0;
    QDate d_beg;
    QDate d_end;
    QString ter_us;
    double koef = 0;
    QString us_tr;
    QString kps;
    QString dolgn;
    QString its_osn;
    qint64 par1 = 0;
    qint64 par2 = 0;
    QString its_ds;
    QString v_let;
    qint64 vpar1 = 0;
    qint64 vpar2 = 0;
    double vpar3 = 0;
    qint64 dop_stag = 0;

    static ServicePeriodRow read(const Dataset& row);
    // Whether the row carries any condition code (the dates, position and number aside).
    bool carriesConditionCode() const;
};

// An SZV-4 main period with its preferential rows, both in tag order.
struct Szv4MainPeriod
{
    ServicePeriodRow period;
    QList<ServicePeriodRow> extra;
};

// An SZV-6 main period: dates only, every condition code in a preferential row under it.
struct Szv6MainPeriod
{
    int n_zap = 0;
    QDate d_beg;
    QDate d_end;
    QList<ServicePeriodRow> extra;
};

// The SZV-6 periods of SZV-4 periods: a main period that carries codes gives its own
// preferential row 1 (dop_stag 1), and its preferential rows follow it numbered one further.
QList<Szv6MainPeriod> szv6Periods(const QList<Szv4MainPeriod>& periods);

// The SZV-6 periods that lie in the reporting period `bounds` of the year: every date moved
// into the year by Perenos_daty and a date beyond the bounds brought to the bound; a period
// wholly outside goes, a main period with its rows, and the periods left are numbered from 1
// again. A day the year lacks (29 February) stays as it was, which leaves the field unwritten;
// it lies outside every period but the first quarter and the first half-year. An empty date
// stays empty and says nothing of where its period lies.
QList<Szv6MainPeriod> szv6PeriodsWithin(const QList<Szv6MainPeriod>& periods, int year, const PeriodBounds& bounds);

// The SZV-6 kind of information of an SZV-4 kind of correction ("" initial).
QString szv6KindOf(const QString& vid_kor);

struct Szv4ToSzv6Request
{
    int sourceYear = 0;    // the SZV-4 settlement period
    QString correction;    // vid_kor of the forms taken: "", "КОРР" or "ОТМН"
    int year = 0;          // the SZV-6 calendar year
    int period = 0;        // its settlement period
    bool replace = false;  // whether an existing SZV-6 form is overwritten or left
};

// An SZV-6 form the copy wrote.
struct CopiedSzv6Form
{
    qint64 person = 0;
    QString kateg;
};

struct Szv4ToSzv6Result
{
    int copied = 0;
    int skipped = 0;
    // The forms written that hold no income or contributions, in the order written: the
    // copy takes none, as an SZV-4 form's are those of another year.
    QList<CopiedSzv6Form> unpaid;
};

// Copies the initial SZV-4 forms of the request into SZV-6 forms of the base folder, each
// with its periods within the reporting period (szv6PeriodsWithin), without income or
// contributions. An SZV-6 form of the person, year, period, kind and category already there
// is skipped, or, when replacing, rewritten to hold exactly the copied periods and keeps its
// own sums. Every
// row is posted at once and each new form takes its number from num.dbf; `progress` is
// told the SZV-4 forms walked of their total. Throws DatasetError naming the table that
// failed; the forms written before stay written.
Szv4ToSzv6Result copySzv4ToSzv6(const QString& baseFolder, const Szv4ToSzv6Request& request,
                                const std::function<void(int done, int total)>& progress = {});

// The closing message of a copy, naming the persons (from spisok.dbf of the base folder) whose
// forms want their sums entered. Throws DatasetError.
QString szv4ToSzv6EndMessage(const QString& baseFolder, const Szv4ToSzv6Result& result);

} // namespace vorn

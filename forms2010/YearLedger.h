#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <compare>

namespace vorn {

class Dataset;
class DbfTable;

// A person's forms from 2010 as they state the periods of a calendar year: the ledger that the
// cap of the year, the corrections and the calculations read. A form states the period it
// describes: its own for an initial form, the corrected one for a corrective or cancelling
// form. Within each table of forms (SZV-6, SPV-1) and category, what stands for a period is
// what the one rule of forms/FormStanding.h leaves of its forms; the tables' periods add up,
// and the forms of both tables in one period share the cap in the order they were filled.

// A reporting period of the forms from 2010: a year and its period code (half-years in 2010,
// quarters after).
struct ReportingPeriod
{
    int year = 0;
    int code = 0;

    friend auto operator<=>(const ReportingPeriod&, const ReportingPeriod&) = default;
};

// "1 полугодие 2010", "3 квартал 2011" (forms/FormKinds.h).
QString reportingPeriodText(const ReportingPeriod& period);

// The table a form from 2010 lies in.
enum class FormTable2010 { Szv6, Spv };

// The stem of the table's files: "szv6" or "spv".
QString stemOf(FormTable2010 table);

// A form of a person as the ledger sees it.
struct FormOfYear
{
    FormTable2010 table = FormTable2010::Szv6;
    qint64 num_doc = 0;
    QString kind;     // tip_sved: "ИСХД", "КОРР" or "ОТМН"
    QString category; // kateg
    ReportingPeriod made;      // period, kvartal: the period the form was made in
    ReportingPeriod corrected; // periodk, kvartalk of a corrective or cancelling SZV-6 form; 0 when none
    QDate filled;              // d_zapol
    double income = 0;         // dohod
    double strah = 0;          // the accrued parts
    double nakop = 0;
    double str_upl = 0;        // the paid parts
    double nak_upl = 0;

    // The period whose income the form states: the corrected one of a corrective or
    // cancelling form that names one, else its own.
    ReportingPeriod described() const;
    bool corrects() const;  // "КОРР" or "ОТМН"
    bool cancels() const;   // "ОТМН"
    bool isSameForm(const FormOfYear& other) const { return table == other.table && num_doc == other.num_doc; }
};

// The accrued parts of a period as its forms state them, exactly.
struct AccruedSums
{
    Decimal strah;
    Decimal nakop;
};

class YearLedger
{
public:
    // The person's forms of both tables, in any order; forms of other years are passed over.
    explicit YearLedger(QList<FormOfYear> forms);

    // The income that takes the cap of `form`'s described year before it, in its category, as
    // the forms stand now: that of the earlier periods, and of the forms of the other table
    // standing for its own period that were filled before it (the earlier day, SZV-6 first on
    // one day). `form` itself is never counted.
    Decimal incomeBefore(const FormOfYear& form) const;
    // What `form`'s described period of its table and category accrued as it stood before
    // `form` was made: `form` and the corrections made after it left out. Zero for a period
    // without forms.
    AccruedSums accruedBefore(const FormOfYear& form) const;
    // The forms that stand now for the periods of `form`'s described year after its described
    // period, in its category, of both tables, in period order: those whose accrual follows
    // what the earlier periods hold.
    QList<FormOfYear> standingAfter(const FormOfYear& form) const;

private:
    QList<FormOfYear> m_forms;
};

// The form under the cursor of a table of SZV-6 or SPV-1 forms; only SZV-6 has a corrected
// period, which tells the tables apart.
FormOfYear formOfYear(const Dataset& forms);
FormOfYear formOfYear(const DbfTable& forms);

// The forms of the person that can state the income of `year`: those made in it or later, from a
// table of SZV-6 or SPV-1 forms on its tag num_period; the range of the dataset is cancelled
// after. Throws DatasetError.
QList<FormOfYear> formsOfPerson(Dataset& forms, qint64 person, int year);

// The ledger of the person's year from the SZV-6 and SPV-1 forms of the base folder. Throws
// DatasetError.
YearLedger ledgerOfPerson(const QString& folder, qint64 person, int year);

// The last year a form can be made in, the high end of a range of years of the tag num_period.
inline constexpr int kLastYear = 9999;

} // namespace vorn

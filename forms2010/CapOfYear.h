#pragma once

#include "platform/text/Decimal.h"

#include <QList>
#include <QString>
#include <compare>

namespace vorn {

class Dataset;
class DbfTable;

// The cap of the contribution base (gr_vznos) limits a person's income of a calendar year, and
// the forms of the year come a reporting period at a time: what the cap leaves for a form is
// what the person's forms of the earlier periods of the same year and category do not already
// hold. Earlier means describing an earlier period of the year: the income before a period is
// accrued from 1 January whenever its forms were made, so each earlier period counts as its
// forms state it now, corrections included; a later recomputation of a form takes the new
// remainder.

// A reporting period of the forms from 2010: a year and its period code (half-years in 2010,
// quarters after).
struct ReportingPeriod
{
    int year = 0;
    int code = 0;

    friend auto operator<=>(const ReportingPeriod&, const ReportingPeriod&) = default;
};

// A form of a person as the cap sees it.
struct FormOfYear
{
    qint64 num_doc = 0;
    QString kind;     // tip_sved: "ИСХД", "КОРР" or "ОТМН"
    QString category; // kateg
    ReportingPeriod made;      // period, kvartal: the period the form was made in
    ReportingPeriod corrected; // periodk, kvartalk of a corrective or cancelling SZV-6 form; 0 when none
    double income = 0;         // dohod

    // The period whose income the form states: the corrected one of a corrective or
    // cancelling form that names one, else its own.
    ReportingPeriod described() const;
};

// The income of the periods of `form`'s year before its described period, in its category, as
// `forms` (the person's forms, in any order) state it: each period's initial forms, unless a
// corrective form replaces them or a cancelling one removes them, the last made of these
// (by period, then number) counting. `form` itself, by its number, is never counted.
Decimal incomeBefore(const FormOfYear& form, const QList<FormOfYear>& forms);

// The form under the cursor of a table of SZV-6 or SPV-1 forms (SPV-1 has no corrected
// period).
FormOfYear formOfYear(const Dataset& forms);
FormOfYear formOfYear(const DbfTable& forms);

// The forms of the person that can state the income of `year`: those made in it or later, from a
// table of SZV-6 or SPV-1 forms on its tag num_period; the range of the dataset is cancelled
// after. Throws DatasetError.
QList<FormOfYear> formsOfPerson(Dataset& forms, qint64 person, int year);

// The last year a form can be made in, the high end of a range of years of the tag num_period.
inline constexpr int kLastYear = 9999;

} // namespace vorn

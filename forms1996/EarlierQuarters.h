#pragma once

#include "platform/text/Decimal.h"

#include <QList>
#include <QString>
#include <concepts>
#include <optional>

namespace vorn {

class Dataset;

// The contribution of 2001 is a rule of a person's income of the whole year, while the SZV-3
// forms may come a quarter at a time (kvartal 1 to 4; 0 states the whole year): a quarter's
// form accrues what the rule takes of the income up to its quarter beyond what it took of the
// earlier quarters'. Earlier quarters are those of the person's forms of the same year and
// payer category with a smaller quarter above 0, as the cap of the forms from 2010 counts
// earlier periods: the income accrues on its category's rates and scale. An additional tariff
// narrows nothing: a plain percentage of each quarter's own income, it comes to the same
// however the quarters share the year's. Each earlier quarter counts as its forms state it now,
// by the rule of forms/FormStanding.h: its initial forms (ИСХД) or, when it has none, its forms
// for a pension award (ПЕНС), which state the same earnings ahead of the initial one, as the
// corrective (КОРР) and cancelling (ОТМН) forms made after them leave them.

// An SZV-3 form as the earlier quarters see it.
struct QuarterForm
{
    qint64 num_doc = 0;
    qint64 num = 0;    // the person
    QString kind;      // tip_sved
    QString category;  // kateg
    int year = 0;      // period
    int quarter = 0;   // kvartal
    double income = 0; // dohod
};

// The form under the cursor of a table of SZV-3 forms.
QuarterForm quarterFormOf(const Dataset& forms);

// The earlier quarters of forms, read from a table of SZV-3 forms on its tag num_period
// through the person's range of the year's quarters before the form's.
class EarlierQuarters
{
public:
    explicit EarlierQuarters(Dataset& forms) : m_forms(forms) {}

    // The income that the earlier quarters of `form` state; nothing when no earlier quarter
    // stands (none made, or each cancelled), so that the form accrues from zero. The form's own
    // stored row, by its number, never counts. The table's range is cancelled after, and its
    // cursor comes back to the row it stood on. Throws DatasetError.
    std::optional<Decimal> incomeBefore(const QuarterForm& form);

    // A stored form among its quarters, from one read of them.
    struct Place
    {
        // It states its quarter now, beside the person's other forms of the quarter and
        // category: not when a correction replaced it, its quarter is cancelled, or it is a form
        // for a pension award beside an initial one.
        bool stands = false;
        std::optional<Decimal> earlierIncome; // as incomeBefore gives it
    };
    // The table's range and cursor as incomeBefore leaves them. Throws DatasetError.
    Place placeOf(const QuarterForm& form);

private:
    // The person's forms of the form's year and category in the quarters from `first` to `last`.
    QList<QuarterForm> formsOfQuarters(const QuarterForm& form, int first, int last);
    // The income the quarters before the form's state, of the person's forms given.
    static std::optional<Decimal> incomeBefore(const QuarterForm& form, const QList<QuarterForm>& forms);

    Dataset& m_forms;
};

// The forms of one quarter of a person's category that state it, in the order they were made.
QList<QuarterForm> standingForms(const QList<QuarterForm>& quarter);

// What a rule of the year's income accrues on a quarter's `income` after the earlier quarters'
// income: the rule of both less the rule of the earlier income; without earlier quarters, the
// rule of the income alone.
template <std::invocable<const Decimal&> Rule>
Decimal accruedAfter(const std::optional<Decimal>& earlierIncome, const Decimal& income, const Rule& rule)
{
    if (!earlierIncome)
        return rule(income);
    return rule(*earlierIncome + income) - rule(*earlierIncome);
}

} // namespace vorn

#pragma once

#include "forms1996/EarlierQuarters.h"
#include "platform/text/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Dataset;
class RateTables;

// A form of a later quarter whose contribution the rule of 2001 now gives another value.
struct QuarterAccrual
{
    QuarterForm form; // as stored
    Decimal held;     // strah
    Decimal now;      // what the rule gives it
};

// A quarter's SZV-3 form accrues on the person's income of the year so far (EarlierQuarters.h),
// so a save that changes what a quarter states changes what the later quarters of its year and
// category accrue. Each form standing for such a quarter is taken by the one rule of the editor,
// the batch and the ADV-10 sheet (Contribution2001::inBox over EarlierQuarters), the box holding
// what the form holds, so that only what the earlier quarters changed shows.
class LaterQuarters
{
public:
    // Over a table of SZV-3 forms on its tag num_period.
    LaterQuarters(Dataset& forms, const RateTables& rates, bool withScale);

    // The forms of the person's quarters after `saved` (as stored now) and after `was` (where the
    // form stood before the save, when it was stored) that stand for their quarters and whose
    // contribution now differs in kopecks from what they hold, in quarter order. A yearly form
    // (quarter 0) comes before none; a form whose category or additional tariff has no rates of
    // the year is left, as the batch leaves it. Throws DatasetError.
    QList<QuarterAccrual> changedAfter(const QuarterForm& saved, const std::optional<QuarterForm>& was);

    // Writes what the rule gives these forms: all of them or, when a write fails, none.
    // Throws DatasetError.
    void write(const QList<QuarterAccrual>& changes);

private:
    Dataset& m_forms;
    const RateTables& m_rates;
    bool m_withScale;
};

// The question naming each form with its quarter, kind, the contribution it holds and the rule's.
QString laterQuartersQuestion(int year, const QList<QuarterAccrual>& changes);

} // namespace vorn

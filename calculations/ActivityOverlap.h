#pragma once

#include "calculations/MinimumWage.h"
#include "platform/data/Dataset.h"

namespace vorn {

// The periods of one person in a calculation (its head's periods of activity, a member's rows)
// share no day: the minimum wage charges a day once, so that a day typed twice would stand in
// the calculation without being charged.

// The rows of a calculation's child table a period being saved is checked against.
struct OtherRows {
    bool changingCurrent = false;       // the current row is the one being saved: it is not another
    Dataset::RowFilter samePerson = {}; // the rows of the period's person; none: every row
};

// Whether the period shares a day, both ends included, with the period (`d_beg`, `d_end`) of
// another row of the same person; the cursor returns to its row.
bool overlapsAnotherRow(Dataset& rows, const ActivityPeriod& period, const OtherRows& others);

} // namespace vorn

#pragma once

#include "forms2010/ChangedAccruals.h"
#include "forms2010/Contributions2010.h"
#include "forms2010/FormSelection.h"

#include <functional>

namespace vorn {

// What a recount does with the accrued parts (strah, nakop) of a selected form.
enum class AccrualAction {
    Compute = 0,           // "Рассчитывать взносы"
    ComputeWithIncome = 1, // "Рассчитывать взносы, если есть доход": a form without income keeps them
    Keep = 2,              // "Не рассчитывать взносы"
};

// What it does with the paid parts (str_upl, nak_upl) of a selected initial form.
enum class PaymentAction {
    Keep = 0,       // "Не переносить начисления в уплату"
    Copy = 1,       // "Переносить уплата=начислено"
    Percentage = 2, // "Переносить уплата=(начислено)*(%уплаты)"
};

struct RecountRequest
{
    FormSelection selection;
    AccrualAction accruals = AccrualAction::Compute;
    PaymentAction payments = PaymentAction::Percentage;
    PaymentPercentages percentages; // of the selection's year and period
};

struct RecountResult
{
    int computed = 0; // forms whose accrued parts were computed
    // Forms whose category, rates of the year or questionnaire is missing: nothing of them
    // is changed, their accrued and paid parts stay as they were.
    int failed = 0;
    // Every form whose stored sums the run changed (accrued, paid, charged in addition), in the
    // order written, with each changed sum before and after: a form already sent needs a
    // corrective form, which the user is told of.
    QList<ChangedSums> changed;
};

// Recomputes the contributions of the selected forms of the base folder by the rules the form
// editor uses (accrualOf), on the stored income, category and main periods: each form by the
// rules of the year it describes, its base within what the cap of that year leaves after the
// person's earlier periods (YearLedger.h), the additional charges of a corrective or cancelling
// SZV-6 form derived anew with its accrual. The forms are taken person by person in
// insurance-number order (forms of no listed person are not taken); a form is written once,
// with every part it changes. `progress` is told the persons done of the total after each
// person. Throws DatasetError; the forms written before stay written.
RecountResult recountContributions(const QString& baseFolder, const RecountRequest& request,
                                   const std::function<void(int done, int total)>& progress = {});

// The closing message of a recount: how it ended, then the forms whose sums it changed (the
// person, the period and kind, each changed sum's parts before and after), the first few of
// them by name and the rest counted. The persons' names are read from the base folder.
QString recountEndMessage(const QString& baseFolder, const RecountResult& result);

} // namespace vorn

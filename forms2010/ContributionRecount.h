#pragma once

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
};

// Recomputes the contributions of the selected forms of the base folder by the rules the form
// editor uses, on the stored income, category and main periods, each form's base within what
// the cap of the year leaves after the person's earlier periods (CapOfYear.h). The forms are taken person by
// person in insurance-number order (forms of no listed person are not taken), each person's in
// year order; a form is written once, with every part it changes. `progress` is told the
// persons done of the total after each person. Throws DatasetError; the forms written before
// stay written.
RecountResult recountContributions(const QString& baseFolder, const RecountRequest& request,
                                   const std::function<void(int done, int total)>& progress = {});

} // namespace vorn

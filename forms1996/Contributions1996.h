#pragma once

#include "refbooks/RateTables.h"

#include <QString>
#include <optional>

namespace vorn {

// The contribution boxes of the SZV-1 editor (1996–2000).
struct Szv1Contributions
{
    double strah = 0;  // the employer's
    double strah2 = 0; // the insured person's
};

// "Расчет" of the SZV-1 editor: the employer's rate strah1 and the insured person's rate
// nakop1 of the category (group 1) for the year, of the whole income, as the boxes come
// to hold them (see amountBox). No cap and no fixed amounts. Nothing when the category or
// its rates of the year are missing: the boxes stay as they are.
std::optional<Szv1Contributions> Rasch_vznos_1996(const RateTables& tables, const QString& category, int year,
                                                   double income);

} // namespace vorn

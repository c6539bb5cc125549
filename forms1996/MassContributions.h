#pragma once

#include "forms1996/Contributions1996.h"
#include "forms1996/Contributions2002.h"

#include <QStringList>
#include <functional>

namespace vorn {

// The contributions of the 1996–2009 forms as the batch recount computes them: exact and, but
// for SZV-3, unrounded (the table's field rounds them to kopecks as money), fixed additions
// included, and only when the form's category, that category's rates of the year and the
// person's questionnaire are all found (nothing otherwise, whatever the additional tariff).

// SZV-4: the birth group's rates of income plus subdivision income, or with the scale the
// last band holding that base, less the subdivision's parts; a person without a group
// pays only the negated subdivision parts. `dop` is strah1 of the additional category's
// rates of the same base; 0 without a tariff, `storedDop` when the tariff has no rate of the year.
std::optional<Szv4Contributions> massSzv4Contributions(const RateTables& tables, const Questionnaires& persons,
                                                       bool withScale, const Szv4Form& form, double storedDop);

// SZV-3: what the SZV-3 editor's box would show for the form (Contribution2001::inBox, in
// kopecks), of the batch's inputs: the single rate plus its fixed addition of the whole income
// (no yearly benefit), or with the scale its group-1 band, plus the additional tariff of the
// income; a quarter's form takes what that accrues beyond the income of its earlier quarters
// (EarlierQuarters.h). Nothing either when the tariff has no rate of the year: the
// contribution holds the tariff's part too.
std::optional<double> massSzv3Contribution(const RateTables& tables, const Questionnaires& persons, bool withScale,
                                           const Szv4Form& form, const std::optional<Decimal>& earlierIncome);

// SZV-1: strah1 and nakop1 of the income with their fixed additions.
std::optional<Szv1Contributions> massSzv1Contributions(const RateTables& tables, const Questionnaires& persons,
                                                       const QString& category, int year, double income,
                                                       qint64 person);

// The kinds of form the batch runs walk.
enum class Forms1996Kind { Szv4, Szv3, Szv1 };

// The stem of the kind's header table, which its period tables extend: "szv4".
QString tableStemOf(Forms1996Kind kind);

struct MassRecountResult
{
    int computed = 0;
    // Forms whose category, rates of the year or questionnaire is missing: left as they were.
    int failed = 0;
    // Each additional tariff without its rate of a year, as missingAdditionalRate tells it, once.
    QStringList missingRates;
};

// Recomputes every form of the kind in the base folder, person by person in insurance-number
// order (forms of no listed person are not taken), each form written at once. `progress`
// is told the persons done of the total after each person. Throws DatasetError naming the
// table that failed; the forms written before stay written.
MassRecountResult recountForms1996(const QString& baseFolder, Forms1996Kind kind, bool withScale,
                                   const std::function<void(int done, int total)>& progress = {});

} // namespace vorn

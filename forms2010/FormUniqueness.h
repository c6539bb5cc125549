#pragma once

#include "forms2010/YearLedger.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

// The stored form of the person, of the same table, that a form being saved may not stand
// beside:
//   - for an initial form, another initial form of the same made period and category;
//   - for a corrective or cancelling form, another corrective or cancelling form made in the
//     same reporting period for the same corrected period and category: a period is corrected
//     once in a reporting period (a later reporting period's correction replaces it by the rule
//     of forms/FormStanding.h). An SPV-1 form corrects its own period.
// The form's own stored row never counts.
std::optional<FormOfYear> conflictingForm(const QList<FormOfYear>& stored, const FormOfYear& form);

// The same over the forms of the person's list rows (listRowsOfPerson) in the base folder.
// Throws DatasetError.
std::optional<FormOfYear> conflictingForm(const QString& folder, const FormOfYear& form, const QList<qint64>& personRows);

} // namespace vorn

#pragma once

#include "forms2010/Contributions2010.h"
#include "forms2010/YearLedger.h"

#include <optional>

namespace vorn {

// A form whose accrued parts the rules now give other values.
struct ChangedAccrual
{
    qint64 person = 0;
    FormOfYear form; // as it stands
    AccruedContributions now;
    // What a corrective or cancelling SZV-6 form then charges in addition.
    std::optional<AccruedContributions> charges;
};

// Whether the accrued parts the rules give a form now differ, in kopecks, from what it holds.
bool accrualDiffers(const FormOfYear& form, const AccruedContributions& now);

// The insurance and accumulative parts of one of a form's sums (accrued, paid or charged in
// addition) as the form held them and as a run wrote them.
struct PartsChange
{
    AccruedContributions before;
    AccruedContributions after;
};

// The change of a sum written over what the form held; nothing when both parts keep their kopecks.
std::optional<PartsChange> partsChange(const AccruedContributions& before, const AccruedContributions& after);

// What a run changed of a form's stored sums: each sum it wrote other kopecks into.
struct ChangedSums
{
    qint64 person = 0;
    FormOfYear form; // as it stood
    std::optional<PartsChange> accrued; // strah, nakop
    std::optional<PartsChange> paid;    // str_upl, nak_upl
    std::optional<PartsChange> charged; // str_don, nak_don: "доначислено"

    bool changed() const { return accrued || paid || charged; }
};

// One line naming such a form as changedAccrualLine does, its accrued parts as there, then
// "уплачено" and "доначислено" with their parts before and after, each part it changed.
QString changedSumsLine(const QString& person, const ChangedSums& change);

// One line naming such a form: the person (left out when empty), the form's table, kind and the
// period it describes, its accrued parts as they stand and as the rules give them now.
QString changedAccrualLine(const QString& person, const ChangedAccrual& change);

// The person's forms that stand for the periods of `saved`'s year after the one it describes,
// in its category, whose accrual no longer follows what the earlier periods hold ("ФЛ" follows
// nothing), in period order. Throws DatasetError.
QList<ChangedAccrual> followingChanges(const QString& folder, const FormOfYear& saved, qint64 person);

// A corrective or cancelling form made in an earlier reporting period than `saved` was sent
// already: what follows a save never rewrites it.
bool sentBefore(const FormOfYear& form, const FormOfYear& saved);

// One line naming a form sent already whose accrual no longer follows: its table, kind and the
// period it describes, and that it needs a new corrective form.
QString newCorrectionLine(const ChangedAccrual& change);

// What a save of `saved` tells of the person's later forms whose accrual changed: the message,
// and whether it asks to recompute the forms not sent yet (`recomputed`); when only sent forms
// changed it asks nothing.
struct LaterFormsOffer
{
    QString message;
    bool asks = false;
    QList<ChangedAccrual> recomputed;
};
LaterFormsOffer laterFormsOffer(const FormOfYear& saved, const QList<ChangedAccrual>& changes);

// Writes the accrued parts the rules give these forms now, with their additional charges; all of
// them or, when a write fails, none.
// Throws DatasetError.
void writeChanges(const QString& folder, const QList<ChangedAccrual>& changes);

} // namespace vorn

#include "forms/FormStanding.h"

#include "forms/FormKinds.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vorn {

FormAct formActOf(const QString& kind)
{
    if (kind == formKind::corrective)
        return FormAct::Correction;
    if (kind == formKind::cancelling)
        return FormAct::Cancellation;
    return FormAct::Initial;
}

namespace {

// The places of the forms in the order they were made.
QList<qsizetype> madeOrder(const QList<PeriodForm>& forms)
{
    // An initial form is placed after the corrections numbered before it: its key is the latest
    // reporting period they were made in.
    QList<std::pair<int, qint64>> keys;
    keys.reserve(forms.size());
    for (const PeriodForm& form : forms) {
        int madeIn = form.madeIn;
        if (form.act == FormAct::Initial) {
            madeIn = 0;
            for (const PeriodForm& other : forms) {
                if (other.act != FormAct::Initial && other.number < form.number)
                    madeIn = std::max(madeIn, other.madeIn);
            }
        }
        keys.append({madeIn, form.number});
    }
    QList<qsizetype> order(forms.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace

PeriodStanding standingOf(const QList<PeriodForm>& forms, std::optional<qsizetype> before)
{
    PeriodStanding standing;
    standing.order = madeOrder(forms);
    bool corrected = false; // a corrective form stands
    for (const qsizetype place : std::as_const(standing.order)) {
        if (before && place == *before)
            break;
        switch (forms[place].act) {
        case FormAct::Initial:
            standing.paid.append(place);
            if (corrected)
                break;
            if (standing.cancelled()) {
                standing.stated.clear();
                standing.deciding.reset();
            }
            standing.stated.append(place);
            break;
        case FormAct::Correction:
            standing.stated = {place};
            standing.deciding = place;
            corrected = true;
            break;
        case FormAct::Cancellation:
            standing.stated.clear();
            standing.deciding = place;
            corrected = false;
            break;
        }
    }
    return standing;
}

} // namespace vorn

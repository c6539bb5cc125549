#pragma once

#include "forms2010/Contributions2010.h"
#include "forms2010/YearLedger.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

// The fields of a form that its sums follow, as an editor's fields state them.
struct FormFields
{
    FormOfYear form; // with the accrued parts shown
    QList<ServicePeriod> mainPeriods;
};

// What the rules of the year give a form; FormRulesOfBase (EditedForm2010.h) asks a base.
class FormRules
{
public:
    virtual ~FormRules() = default;
    // Nothing when the category, its rates of the year or the questionnaire is missing.
    virtual std::optional<AccruedContributions> accrual(const FormFields& fields) const = 0;
    // What a corrective or cancelling form charges in addition with the accrued parts it holds.
    virtual AccruedContributions charges(const FormOfYear& form) const = 0;
};

// The sums of a form being edited, derived from the whole form whatever order its fields were
// typed in:
//   - the accrued parts follow the kind, the made and the corrected period, the category and
//     the income, or the main periods for "ФЛ" (a cancelling form accrues nothing); they are
//     derived on a change only with the automatic calculation on;
//   - the additional charges of a corrective or cancelling form follow the same fields and the
//     accrued parts, however these came; a form that corrects nothing has none;
//   - the label names the year whose rates the form takes.
// Nothing is derived while the period the form describes, or its category, is not chosen.
// Sums typed by hand, or loaded with the form, stand until a field they follow changes; sums
// derived for another state of the form are derived again before a save.
class FormDerivation
{
public:
    enum class Moment {
        Change,      // a field changed
        Calculation, // "Расчет": the accrued parts derived whatever the option
        Save,        // before storing
    };

    // What to show: the sums none where they stay as they are.
    struct Outcome
    {
        std::optional<AccruedContributions> accrued;
        std::optional<AccruedContributions> charges;
        QString label;
    };

    // `corrective`: the form has a corrected period and additional charges (SZV-6).
    // `automatic`: the accrued parts follow a change by themselves ([Memory] Rasch_vznos).
    FormDerivation(bool corrective = true, bool automatic = true);

    // The form as opened, its sums as loaded: they stand for this state.
    Outcome start(const FormFields& fields, const AccruedContributions& charges, const FormRules& rules);
    // The user changed the accrued parts or the charges shown: when they differ from those
    // held, they stand for the state as it is now.
    void accruedTyped(const FormFields& fields);
    void chargesTyped(const FormFields& fields, const AccruedContributions& charges);
    Outcome follow(const FormFields& fields, const FormRules& rules, Moment moment = Moment::Change);

private:
    // The fields a sum follows; those that do not count for the form are left at their defaults.
    struct StateKey
    {
        QString kind;
        ReportingPeriod made;
        ReportingPeriod corrected;
        QString category;
        qint64 income = 0; // kopecks
        QList<ServicePeriod> mainPeriods;
        qint64 strah = 0; // kopecks of the accrued parts, for the charges
        qint64 nakop = 0;

        bool operator==(const StateKey&) const = default;
    };

    // Sums as they stand and the state they stand for.
    struct Held
    {
        std::optional<StateKey> key;
        qint64 strah = 0;
        qint64 nakop = 0;
        bool derived = false;
    };

    bool complete(const FormOfYear& form) const;
    StateKey accrualKey(const FormFields& fields) const;
    StateKey chargeKey(const FormOfYear& form) const;
    static QString label(const FormOfYear& form, bool ratesFound);

    bool m_corrective;
    bool m_automatic;
    Held m_accrued;
    Held m_charges;
};

} // namespace vorn

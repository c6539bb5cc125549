#pragma once

#include "forms2010/Contributions2010.h"
#include "forms2010/FormDerivation.h"
#include "forms2010/YearLedger.h"

#include <optional>
#include <utility>

namespace vorn {

// What the rules of the year a form describes give a form being edited, against the person's
// other forms of that year as the base folder holds them now.
class EditedForm2010
{
public:
    // `form` as the editor's fields state it; its stored row, if any, is what it replaces.
    // Throws DatasetError.
    EditedForm2010(const QString& folder, const FormOfYear& form, qint64 person);

    // Nothing when the category, its rates of the year or the questionnaire is missing.
    std::optional<AccruedContributions> accrual(const QList<ServicePeriod>& mainPeriods) const;
    // What a corrective or cancelling form charges in addition with the accrued parts given.
    AccruedContributions charges(const AccruedContributions& accrued) const;
    // The person's earlier periods of the year took all the cap, so that the income is no base.
    bool capReached() const;

private:
    QString m_folder;
    FormOfYear m_form;
    qint64 m_person = 0;
    YearLedger m_ledger;
};

// The rules of the year over the person's forms as the base folder holds them now, the forms
// of a year read once.
class FormRulesOfBase : public FormRules
{
public:
    FormRulesOfBase(QString folder, qint64 person);

    std::optional<AccruedContributions> accrual(const FormFields& fields) const override;
    AccruedContributions charges(const FormOfYear& form) const override;

private:
    // Throws DatasetError.
    const YearLedger& ledgerOf(const FormOfYear& form) const;

    QString m_folder;
    qint64 m_person = 0;
    mutable std::optional<std::pair<int, YearLedger>> m_ledger; // the year read and its ledger
};

} // namespace vorn

/*
 * Supplies the contribution rules with the rate tables and questionnaires of a base folder and
 * with the person's ledger of the year the form describes. EditedForm2010 reads that ledger once,
 * for a fixed form; FormRulesOfBase takes the form with each call and reads the ledger when it is
 * first needed.
 */
#include "forms2010/EditedForm2010.h"

#include "persons/DbfQuestionnaires.h"
#include "refbooks/DbfRateTables.h"

#include <utility>

namespace vorn {

EditedForm2010::EditedForm2010(const QString& folder, const FormOfYear& form, qint64 person)
    : m_folder(folder)
    , m_form(form)
    , m_person(person)
    , m_ledger(ledgerOfPerson(folder, person, form.described().year))
{
}

std::optional<AccruedContributions> EditedForm2010::accrual(const QList<ServicePeriod>& mainPeriods) const
{
    return accrualOf(DbfRateTables(m_folder), DbfQuestionnaires(m_folder), m_form, m_person, m_ledger, mainPeriods);
}

AccruedContributions EditedForm2010::charges(const AccruedContributions& accrued) const
{
    return additionalCharges(m_form, accrued, m_ledger);
}

bool EditedForm2010::capReached() const
{
    return capReachedBefore(DbfRateTables(m_folder), m_form, m_ledger);
}

FormRulesOfBase::FormRulesOfBase(QString folder, qint64 person)
    : m_folder(std::move(folder))
    , m_person(person)
{
}

const YearLedger& FormRulesOfBase::ledgerOf(const FormOfYear& form) const
{
    const int year = form.described().year;
    // One year is kept: a form whose described year goes from 2011 to 2010 replaces the ledger,
    // which ends the life of a reference returned before.
    if (!m_ledger || m_ledger->first != year)
        m_ledger.emplace(year, ledgerOfPerson(m_folder, m_person, year));
    return m_ledger->second;
}

std::optional<AccruedContributions> FormRulesOfBase::accrual(const FormFields& fields) const
{
    return accrualOf(DbfRateTables(m_folder), DbfQuestionnaires(m_folder), fields.form, m_person,
                     ledgerOf(fields.form), fields.mainPeriods);
}

AccruedContributions FormRulesOfBase::charges(const FormOfYear& form) const
{
    return additionalCharges(form, {form.strah, form.nakop}, ledgerOf(form));
}

} // namespace vorn

#include "forms2010/FormDerivation.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kIndividual = u"ФЛ"_s;

qint64 kopecks(double sum)
{
    return Decimal::of(sum).units(2);
}

} // namespace

FormDerivation::FormDerivation(bool corrective, bool automatic)
    : m_corrective(corrective)
    , m_automatic(automatic)
{
}

bool FormDerivation::complete(const FormOfYear& form) const
{
    const auto chosen = [](const ReportingPeriod& period) { return period.year != 0 && period.code != 0; };
    if (!chosen(form.made) || form.category.isEmpty())
        return false;
    return !m_corrective || !form.corrects() || chosen(form.corrected);
}

FormDerivation::StateKey FormDerivation::accrualKey(const FormFields& fields) const
{
    const FormOfYear& form = fields.form;
    StateKey key;
    key.kind = form.kind;
    key.made = form.made;
    key.category = form.category;
    if (m_corrective && form.corrects())
        key.corrected = form.corrected;
    if (form.cancels())
        return key;
    if (form.category == kIndividual)
        key.mainPeriods = fields.mainPeriods;
    else
        key.income = kopecks(form.income);
    return key;
}

FormDerivation::StateKey FormDerivation::chargeKey(const FormOfYear& form) const
{
    StateKey key;
    key.kind = form.kind;
    key.made = form.made;
    key.corrected = form.corrected;
    key.category = form.category;
    key.strah = kopecks(form.strah);
    key.nakop = kopecks(form.nakop);
    return key;
}

QString FormDerivation::label(const FormOfYear& form, bool ratesFound)
{
    const int year = form.described().year;
    return ratesFound ? u"Расчет по тарифам %1 года"_s.arg(year)
                      : u"Нет тарифов %1 года или анкеты сотрудника"_s.arg(year);
}

FormDerivation::Outcome FormDerivation::start(const FormFields& fields, const AccruedContributions& charges,
                                              const FormRules& rules)
{
    const FormOfYear& form = fields.form;
    m_accrued = {accrualKey(fields), kopecks(form.strah), kopecks(form.nakop), false};
    m_charges = {chargeKey(form), kopecks(charges.strah), kopecks(charges.nakop), false};
    Outcome outcome;
    if (complete(form))
        outcome.label = label(form, rules.accrual(fields).has_value());
    return outcome;
}

void FormDerivation::accruedTyped(const FormFields& fields)
{
    const FormOfYear& form = fields.form;
    if (kopecks(form.strah) != m_accrued.strah || kopecks(form.nakop) != m_accrued.nakop)
        m_accrued = {accrualKey(fields), kopecks(form.strah), kopecks(form.nakop), false};
}

void FormDerivation::chargesTyped(const FormFields& fields, const AccruedContributions& charges)
{
    if (kopecks(charges.strah) != m_charges.strah || kopecks(charges.nakop) != m_charges.nakop)
        m_charges = {chargeKey(fields.form), kopecks(charges.strah), kopecks(charges.nakop), false};
}

FormDerivation::Outcome FormDerivation::follow(const FormFields& fields, const FormRules& rules, Moment moment)
{
    Outcome outcome;
    FormOfYear form = fields.form;
    if (!complete(form))
        return outcome;
    const std::optional<AccruedContributions> accrual = rules.accrual(fields);
    outcome.label = label(form, accrual.has_value());

    const StateKey ofAccrual = accrualKey(fields);
    const bool stale = m_accrued.key != ofAccrual;
    // A sum the program derived for another state never reaches a save; one the user typed
    // stays there unless the calculation follows changes by itself.
    const bool derive = moment == Moment::Calculation
                        || (stale && (m_automatic || (moment == Moment::Save && m_accrued.derived)));
    if (accrual && derive) {
        outcome.accrued = accrual;
        form.strah = accrual->strah;
        form.nakop = accrual->nakop;
        m_accrued = {ofAccrual, kopecks(form.strah), kopecks(form.nakop), true};
    }

    if (!m_corrective)
        return outcome;
    if (!form.corrects()) {
        outcome.charges = AccruedContributions{};
        m_charges = {chargeKey(form), 0, 0, true};
        return outcome;
    }
    const StateKey ofCharges = chargeKey(form);
    if (m_charges.key != ofCharges) {
        outcome.charges = rules.charges(form);
        m_charges = {ofCharges, kopecks(outcome.charges->strah), kopecks(outcome.charges->nakop), true};
    }
    return outcome;
}

} // namespace vorn

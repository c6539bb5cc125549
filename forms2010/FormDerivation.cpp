/*
 * Decides when the sums of a form are derived again and when those typed or loaded stand. Held
 * sums are kept in kopecks together with a key of the fields they follow; a key that no longer
 * equals the one built from the form marks them stale. start and the two typed methods record sums
 * for the present state, follow compares and derives. The accrued parts are settled first, because
 * the key of the charges contains them.
 */
#include "forms2010/FormDerivation.h"

#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {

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

// Fields without effect on the accrual stay at their defaults, so that changing them does not make
// the sum stale: the income of a form of "ФЛ", the main periods of another category, both for a
// cancelling form.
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
    if (form.category == kIndividualCategory)
        key.mainPeriods = fields.mainPeriods;
    else
        key.income = kopecksOf(form.income);
    return key;
}

FormDerivation::StateKey FormDerivation::chargeKey(const FormOfYear& form) const
{
    StateKey key;
    key.kind = form.kind;
    key.made = form.made;
    key.corrected = form.corrected;
    key.category = form.category;
    key.strah = kopecksOf(form.strah);
    key.nakop = kopecksOf(form.nakop);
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
    // Recorded as not derived: loaded sums are treated like typed ones, and the accrual asked of
    // the rules here serves the label alone.
    m_accrued = {accrualKey(fields), kopecksOf(form.strah), kopecksOf(form.nakop), false};
    m_charges = {chargeKey(form), kopecksOf(charges.strah), kopecksOf(charges.nakop), false};
    Outcome outcome;
    if (complete(form))
        outcome.label = label(form, rules.accrual(fields).has_value());
    return outcome;
}

void FormDerivation::accruedTyped(const FormFields& fields)
{
    const FormOfYear& form = fields.form;
    // A text change that leaves the kopecks equal, such as 100 becoming 100.00, keeps the old key
    // and the derived mark.
    if (kopecksOf(form.strah) != m_accrued.strah || kopecksOf(form.nakop) != m_accrued.nakop)
        m_accrued = {accrualKey(fields), kopecksOf(form.strah), kopecksOf(form.nakop), false};
}

void FormDerivation::chargesTyped(const FormFields& fields, const AccruedContributions& charges)
{
    if (kopecksOf(charges.strah) != m_charges.strah || kopecksOf(charges.nakop) != m_charges.nakop)
        m_charges = {chargeKey(fields.form), kopecksOf(charges.strah), kopecksOf(charges.nakop), false};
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
    // With the automatic calculation off, an accrual calculated for an income of 1000 is derived
    // again at a save once the income is 2000; one typed for 1000 stays. Without an accrual from
    // the rules the sums stay too.
    if (accrual && derive) {
        outcome.accrued = accrual;
        form.strah = accrual->strah;
        form.nakop = accrual->nakop;
        m_accrued = {ofAccrual, kopecksOf(form.strah), kopecksOf(form.nakop), true};
    }

    if (!m_corrective)
        return outcome;
    if (!form.corrects()) {
        outcome.charges = AccruedContributions{};
        m_charges = {chargeKey(form), 0, 0, true};
        return outcome;
    }
    // Built from the local form, which already holds an accrual derived above: 100 becoming 120
    // gives another key and new charges.
    const StateKey ofCharges = chargeKey(form);
    if (m_charges.key != ofCharges) {
        outcome.charges = rules.charges(form);
        m_charges = {ofCharges, kopecksOf(outcome.charges->strah), kopecksOf(outcome.charges->nakop), true};
    }
    return outcome;
}

} // namespace vorn

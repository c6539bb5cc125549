#include "forms1996/EarlierQuarters.h"

#include "forms/FormKinds.h"
#include "forms/FormStanding.h"
#include "platform/data/Dataset.h"

#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// What the forms of one earlier quarter state, by the rule of forms/FormStanding.h: its
// initial forms or, when it has none, its forms for a pension award; nothing when the quarter
// is cancelled or has no form that states it.
std::optional<Decimal> quarterIncome(const QList<QuarterForm>& forms)
{
    const bool anyInitial = std::ranges::any_of(forms, [](const QuarterForm& f) { return f.kind == formKind::initial; });
    QList<QuarterForm> stating;
    QList<PeriodForm> rule;
    for (const QuarterForm& form : forms) {
        if (anyInitial && form.kind == formKind::pension)
            continue;
        stating.append(form);
        rule.append({formActOf(form.kind), form.num_doc, 0});
    }
    const PeriodStanding standing = standingOf(rule);
    if (standing.stated.isEmpty())
        return std::nullopt;
    Decimal income;
    for (const qsizetype place : standing.stated)
        income += Decimal::of(stating[place].income);
    return income;
}

} // namespace

QuarterForm quarterFormOf(const Dataset& forms)
{
    QuarterForm form;
    form.num_doc = forms.asInteger(u"num_doc"_s);
    form.num = forms.asInteger(u"num"_s);
    form.kind = forms.asString(u"tip_sved"_s);
    form.category = forms.asString(u"kateg"_s);
    form.year = int(forms.asInteger(u"period"_s));
    form.quarter = int(forms.asInteger(u"kvartal"_s));
    form.income = forms.asFloat(u"dohod"_s);
    return form;
}

std::optional<Decimal> EarlierQuarters::incomeBefore(const QuarterForm& form)
{
    if (form.quarter <= 1)
        return std::nullopt;
    QMap<int, QList<QuarterForm>> quarters;
    const Dataset::Bookmark here = m_forms.bookmark();
    m_forms.setRange({form.num, form.year, 1}, {form.num, form.year, form.quarter - 1});
    for (; !m_forms.eof(); m_forms.next()) {
        const QuarterForm other = quarterFormOf(m_forms);
        if (other.num_doc != form.num_doc && other.category == form.category)
            quarters[other.quarter].append(other);
    }
    m_forms.cancelRange();
    m_forms.gotoBookmark(here);

    std::optional<Decimal> sum;
    for (const QList<QuarterForm>& quarter : std::as_const(quarters)) {
        if (const auto income = quarterIncome(quarter))
            sum = sum.value_or(Decimal()) + *income;
    }
    return sum;
}

} // namespace vorn

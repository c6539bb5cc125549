/*
 * Finds the income a person's forms state for the quarters before a given form, and whether a
 * stored form still states its own quarter. Table rows become QuarterForm values, are grouped by
 * quarter, cut down to the standing ones and added up. Both public calls read through one ranged
 * pass over the caller's dataset, which puts its range and cursor back afterwards.
 */
#include "forms1996/EarlierQuarters.h"

#include "forms/FormKinds.h"
#include "forms/FormStanding.h"
#include "platform/data/Dataset.h"

#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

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

QList<QuarterForm> standingForms(const QList<QuarterForm>& quarter)
{
    // A form for a pension award states the earnings ahead of the initial one: beside one it
    // states nothing.
    const bool anyInitial =
        std::ranges::any_of(quarter, [](const QuarterForm& f) { return f.kind == formKind::initial; });
    QList<QuarterForm> stating;
    QList<PeriodForm> rule;
    for (const QuarterForm& form : quarter) {
        if (anyInitial && form.kind == formKind::pension)
            continue;
        stating.append(form);
        // Both lists grow together, so the places standingOf returns for rule also index stating;
        // a form skipped above must enter neither.
        rule.append({formActOf(form.kind), form.num_doc, 0});
    }
    QList<QuarterForm> standing;
    for (const qsizetype place : standingOf(rule).stated)
        standing.append(stating[place]);
    return standing;
}

QList<QuarterForm> EarlierQuarters::formsOfQuarters(const QuarterForm& form, int first, int last)
{
    QList<QuarterForm> forms;
    const Dataset::Bookmark here = m_forms.bookmark();
    // The range covers person, year and quarter only, so the category is compared row by row.
    m_forms.setRange({form.num, form.year, first}, {form.num, form.year, last});
    for (; !m_forms.eof(); m_forms.next()) {
        QuarterForm other = quarterFormOf(m_forms);
        if (other.category == form.category)
            forms.append(std::move(other));
    }
    // The range goes first, since the bookmarked row may lie outside it.
    m_forms.cancelRange();
    m_forms.gotoBookmark(here);
    return forms;
}

std::optional<Decimal> EarlierQuarters::incomeBefore(const QuarterForm& form, const QList<QuarterForm>& forms)
{
    QMap<int, QList<QuarterForm>> quarters;
    for (const QuarterForm& other : forms) {
        if (other.quarter >= 1 && other.quarter < form.quarter && other.num_doc != form.num_doc)
            quarters[other.quarter].append(other);
    }
    // Stays empty until some quarter has a standing form, so a stated income of 0 differs from
    // none. For a form of quarter 3, with 1000 stated in quarter 1 and quarter 2 cancelled, it
    // ends as 1000.
    std::optional<Decimal> sum;
    for (const QList<QuarterForm>& quarter : std::as_const(quarters)) {
        const QList<QuarterForm> standing = standingForms(quarter);
        if (standing.isEmpty())
            continue;
        Decimal income = sum.value_or(Decimal());
        for (const QuarterForm& stated : standing)
            income += Decimal::of(stated.income);
        sum = income;
    }
    return sum;
}

std::optional<Decimal> EarlierQuarters::incomeBefore(const QuarterForm& form)
{
    if (form.quarter <= 1)
        return std::nullopt;
    return incomeBefore(form, formsOfQuarters(form, 1, form.quarter - 1));
}

EarlierQuarters::Place EarlierQuarters::placeOf(const QuarterForm& form)
{
    // Quarter 3 reads 1 to 3; quarter 0 reads only 0, so a whole-year form is judged beside its
    // like.
    const QList<QuarterForm> forms = formsOfQuarters(form, std::min(form.quarter, 1), form.quarter);
    QList<QuarterForm> ownQuarter;
    for (const QuarterForm& other : forms) {
        if (other.quarter == form.quarter)
            ownQuarter.append(other);
    }
    const QList<QuarterForm> standing = standingForms(ownQuarter);
    return {std::ranges::any_of(standing, [&form](const QuarterForm& f) { return f.num_doc == form.num_doc; }),
            incomeBefore(form, forms)};
}

} // namespace vorn

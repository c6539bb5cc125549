#include "forms1996/LaterQuarters.h"

#include "forms1996/Contributions2002.h"
#include "platform/data/Dataset.h"
#include "platform/data/RowWrites.h"

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Whether `form` lies in a quarter after `anchor`'s of its year and category; the person is
// the same.
bool follows(const QuarterForm& form, const QuarterForm& anchor)
{
    return anchor.quarter >= 1 && form.quarter > anchor.quarter && form.year == anchor.year
        && form.category == anchor.category;
}

struct LaterForm
{
    QuarterForm form;
    QString tariff; // doptarif
    Decimal held;   // strah
};

} // namespace

LaterQuarters::LaterQuarters(Dataset& forms, const RateTables& rates, bool withScale)
    : m_forms(forms), m_rates(rates), m_withScale(withScale)
{
}

QList<QuarterAccrual> LaterQuarters::changedAfter(const QuarterForm& saved, const std::optional<QuarterForm>& was)
{
    QList<LaterForm> later;
    const Dataset::Bookmark here = m_forms.bookmark();
    m_forms.setRange({saved.num}, {saved.num});
    for (; !m_forms.eof(); m_forms.next()) {
        const QuarterForm form = quarterFormOf(m_forms);
        if (form.num_doc != saved.num_doc && (follows(form, saved) || (was && follows(form, *was))))
            later.append({form, m_forms.asString(u"doptarif"_s), Decimal::of(m_forms.asFloat(u"strah"_s))});
    }
    m_forms.cancelRange();
    m_forms.gotoBookmark(here);

    QList<QuarterAccrual> changes;
    EarlierQuarters quarters(m_forms);
    for (const LaterForm& f : std::as_const(later)) {
        // Without the category's rates or the tariff's the rule cannot say what the form accrues.
        if (!m_rates.ratesOf(CategoryGroup::Year2001, f.form.category, f.form.year)
            || missingAdditionalRate(m_rates, CategoryGroup::Year2001, f.tariff, f.form.year))
            continue;
        const EarlierQuarters::Place place = quarters.placeOf(f.form);
        if (!place.stands)
            continue;
        const Contribution2001 rule(m_rates, m_withScale, f.form.category, f.tariff, f.form.year);
        const Decimal now = rule.inBox(Decimal::of(f.form.income), f.held, place.earlierIncome);
        if (now.units(2) != f.held.units(2))
            changes.append({f.form, f.held, now});
    }
    std::ranges::stable_sort(changes, {}, [](const QuarterAccrual& c) {
        return std::tuple(c.form.year, c.form.quarter, c.form.num_doc);
    });
    return changes;
}

void LaterQuarters::write(const QList<QuarterAccrual>& changes)
{
    RowWrites writes;
    for (const QuarterAccrual& change : changes) {
        const QuarterForm& form = change.form;
        m_forms.setRange({form.num, form.year, form.quarter}, {form.num, form.year, form.quarter});
        while (!m_forms.eof() && m_forms.asInteger(u"num_doc"_s) != form.num_doc)
            m_forms.next();
        if (m_forms.eof())
            continue;
        writes.edit(m_forms);
        m_forms.setValue(u"strah"_s, change.now.toDouble());
        writes.postBegun();
    }
    writes.commit();
    m_forms.cancelRange();
}

QString laterQuartersQuestion(int year, const QList<QuarterAccrual>& changes)
{
    QString question =
        u"Сумма дохода с начала года изменилась для более поздних кварталов сотрудника за %1 год:"_s.arg(year);
    for (const QuarterAccrual& change : changes) {
        question += u"\r%1 квартал, %2: %3 → %4"_s.arg(change.form.quarter)
                        .arg(change.form.kind, change.held.toFixed(2), change.now.toFixed(2));
    }
    return question + u"\rПересчитать начисленные взносы этих форм?"_s;
}

} // namespace vorn

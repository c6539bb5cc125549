#include "forms1996/EarlierQuarters.h"

#include "platform/data/Dataset.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kInitial = u"ИСХД"_s;
const QString kPension = u"ПЕНС"_s;
const QString kCorrective = u"КОРР"_s;
const QString kCancelling = u"ОТМН"_s;

// What the forms of one earlier quarter state.
class QuarterIncome
{
public:
    void take(const QuarterForm& form)
    {
        if (form.kind == kInitial)
            add(m_initial, form.income);
        else if (form.kind == kPension)
            add(m_pension, form.income);
        else if ((form.kind == kCorrective || form.kind == kCancelling)
                 && (!m_lastCorrection || m_lastCorrection->num_doc < form.num_doc))
            m_lastCorrection = form;
    }

    // Nothing when the quarter is cancelled or its forms state nothing.
    std::optional<Decimal> income() const
    {
        if (m_lastCorrection) {
            if (m_lastCorrection->kind == kCancelling)
                return std::nullopt;
            return Decimal::of(m_lastCorrection->income);
        }
        return m_initial ? m_initial : m_pension;
    }

private:
    static void add(std::optional<Decimal>& sum, double income)
    {
        sum = sum.value_or(Decimal()) + Decimal::of(income);
    }

    std::optional<Decimal> m_initial;
    std::optional<Decimal> m_pension;
    std::optional<QuarterForm> m_lastCorrection;
};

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
    QMap<int, QuarterIncome> quarters;
    const Dataset::Bookmark here = m_forms.bookmark();
    m_forms.setRange({form.num, form.year, 1}, {form.num, form.year, form.quarter - 1});
    for (; !m_forms.eof(); m_forms.next()) {
        const QuarterForm other = quarterFormOf(m_forms);
        if (other.num_doc != form.num_doc && other.category == form.category)
            quarters[other.quarter].take(other);
    }
    m_forms.cancelRange();
    m_forms.gotoBookmark(here);

    std::optional<Decimal> sum;
    for (const QuarterIncome& quarter : std::as_const(quarters)) {
        if (const auto income = quarter.income())
            sum = sum.value_or(Decimal()) + *income;
    }
    return sum;
}

} // namespace vorn

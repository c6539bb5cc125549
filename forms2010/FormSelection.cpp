#include "forms2010/FormSelection.h"

#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {

bool FormSelection::matches(const Dataset& form) const
{
    return form.asString(u"period"_s) == year && form.asInteger(u"kvartal"_s) == period
           && (category == all || form.asString(u"kateg"_s) == category)
           && (kind == all || form.asString(u"tip_sved"_s) == kind);
}

FormSelection::Condition FormSelection::condition(const QString& alias) const
{
    Condition c{u"%1.period=? and %1.kvartal=?"_s.arg(alias), {year.toInt(), period}};
    if (category != all) {
        c.text += u" and %1.kateg=?"_s.arg(alias);
        c.params.append(category);
    }
    if (kind != all) {
        c.text += u" and %1.tip_sved=?"_s.arg(alias);
        c.params.append(kind);
    }
    return c;
}

std::optional<QString> periodOfYearProblem(const QString& year, int period)
{
    // The years are compared as texts, as they are listed.
    if (year == u"2010" && period != 1 && period != 2)
        return u"Отчетный период\rдолжен быть для 2010 года\rпринимать значения 1 и 2"_s;
    if (year > u"2010" && (period < 1 || period > 4))
        return u"Отчетный период\rдолжен быть для 2011 года и далее\rпринимать значения 1, 2, 3 и 4."_s;
    return std::nullopt;
}

} // namespace vorn

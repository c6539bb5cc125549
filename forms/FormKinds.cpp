#include "forms/FormKinds.h"

using namespace Qt::StringLiterals;

namespace vorn {

std::optional<QString> reportingPeriodText(int year, int period, const QString& yearText)
{
    if (period == 0)
        return u"год "_s + yearText;
    if (year == kHalfYearsYear && period >= 1 && period <= 2)
        return QString::number(period) + u" полугодие "_s + yearText;
    if (year != kHalfYearsYear && period >= 1 && period <= 4)
        return QString::number(period) + u" квартал "_s + yearText;
    return std::nullopt;
}

} // namespace vorn

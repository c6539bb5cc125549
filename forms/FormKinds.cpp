#include "forms/FormKinds.h"

using namespace Qt::StringLiterals;

namespace vorn {

QString formKind::wordOf(const QString& kind)
{
    if (kind == initial)
        return u"ИСХОДНАЯ"_s;
    if (kind == pension)
        return u"ПЕНСИОННАЯ"_s;
    if (kind == corrective)
        return u"КОРРЕКТИРУЮЩАЯ"_s;
    if (kind == cancelling)
        return u"ОТМЕНЯЮЩАЯ"_s;
    return {};
}

QString formKind::ofWord(const std::optional<QString>& word, std::initializer_list<QString> kinds)
{
    for (const QString& kind : kinds) {
        if (word && *word == wordOf(kind))
            return kind;
    }
    return {};
}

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

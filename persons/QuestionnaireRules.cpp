#include "persons/QuestionnaireRules.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {

DocumentType documentType(const QString& code)
{
    static const QSet<QString> fullSeries = {u"ПАСПОРТ"_s, u"ПАСПОРТ РОССИИ"_s, u"СВИД О РОЖД"_s};
    static const QSet<QString> secondSeriesOnly = {
        u"ВОЕН БИЛЕТ ОЗ"_s, u"ВОЕННЫЙ БИЛЕТ"_s,  u"ДИППАСПОРТ РФ"_s,  u"ЗГПАСПОРТ"_s,
        u"ЗГПАСПОРТ РФ"_s,  u"ПАСПОРТ МОРФЛТ"_s, u"ПАСПОРТ МОРЯКА"_s, u"УДОСТ ОФИЦЕРА"_s};
    static const QSet<QString> openSeries = {
        u"ВИД НА ЖИТЕЛЬ"_s, u"ВРЕМ БЕЗ ГРАЖД"_s, u"ВРЕМ УБЕЖ"_s,      u"ВРЕМ УДОСТ"_s,
        u"ИНПАСПОРТ"_s,     u"СВИД БЕЖЕНЦА"_s,   u"СВИД О РОЖД ИН"_s, u"СПРАВКА ОБ ОСВ"_s,
        u"УДОС ОФИЦЕРА"_s,  u"УДОСТ БЕЖЕНЦА"_s};

    DocumentType type;
    if (fullSeries.contains(code)) {
        type.known = true;
        type.firstSeriesRequired = true;
        type.secondSeriesAndNumberRequired = true;
    } else if (secondSeriesOnly.contains(code)) {
        type.known = true;
        type.firstSeriesLocked = true;
        type.secondSeriesAndNumberRequired = true;
    } else {
        type.known = openSeries.contains(code);
    }
    return type;
}

} // namespace vorn

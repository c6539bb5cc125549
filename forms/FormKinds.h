#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

namespace vorn {

// The kinds of information of the individual forms (tip_sved; vid_kor of SZV-4), as the tables
// and the packets' codes hold them.
namespace formKind {
inline const QString initial = QStringLiteral("ИСХД");
inline const QString corrective = QStringLiteral("КОРР");
inline const QString cancelling = QStringLiteral("ОТМН");
// A 1996–2009 form made for a pension award: it states the earnings ahead of the initial one.
inline const QString pension = QStringLiteral("ПЕНС");

inline bool corrects(const QString& kind) { return kind == corrective || kind == cancelling; }

// The word that a packet ("ТипСведений", "ВидКорректировки") and the lists show for a kind:
// "ИСХОДНАЯ", "ПЕНСИОННАЯ", "КОРРЕКТИРУЮЩАЯ", "ОТМЕНЯЮЩАЯ"; empty for any other text.
QString wordOf(const QString& kind);
// The kind among `kinds` that a packet's word names, exactly, letter case included; empty for
// any other word, or none.
QString ofWord(const std::optional<QString>& word, std::initializer_list<QString> kinds);
} // namespace formKind

// 2010 was reported in half-years, the later years in quarters.
inline constexpr int kHalfYearsYear = 2010;

// A reporting period as the forms, labels and messages name it: "1 полугодие 2010", "3 квартал
// 2011", "год 2011" for a year report (period 0); nothing for a period number the year does not
// have. `yearText` is the year as it is to be printed.
std::optional<QString> reportingPeriodText(int year, int period, const QString& yearText);
inline std::optional<QString> reportingPeriodText(int year, int period)
{
    return reportingPeriodText(year, period, QString::number(year));
}

} // namespace vorn

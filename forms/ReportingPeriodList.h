#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace vorn {

// The reporting periods of ras_per.dbf in the base folder, in the order of its tag year.
// A group (the field period) gathers the periods of one kind of form: 4 those from 2010.

// The years of the group, each once.
QStringList reportingYears(const QString& folder, int group);
// The years of the groups, each once, in year order.
QStringList reportingYears(const QString& folder, std::initializer_list<int> groups);
// The year of every row of the group, a year as often as it has rows.
QStringList reportingYearRows(const QString& folder, int group);
// The years of the group each once, and the last year the group has more than one period of,
// which the lists of the forms before 2002 show at first (empty when none).
struct YearChoice {
    QStringList years;
    QString repeated;
};
YearChoice reportingYearChoice(const QString& folder, int group);
// The period codes (kvartal) of the group in the year.
QStringList reportingPeriods(const QString& folder, int group, const QString& year);

} // namespace vorn

/*
 * Reads ras_per.dbf for the lists of years and period codes that the form windows offer. The
 * public functions all come down to collect, which opens the table anew, walks it in the order of
 * the tag year and keeps the rows of one group; they differ in the field, the row filter and
 * whether repeats stay.
 */
#include "forms/ReportingPeriodList.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The values of `field` of the rows of the group that `take` accepts, each once or as often as
// they occur.
QStringList collect(const QString& folder, int group, const QString& field,
                    const std::function<bool(const DbfTable&)>& take, bool once = true)
{
    QStringList values;
    try {
        DbfTable periods;
        periods.open(folder, u"ras_per.dbf"_s);
        periods.setIndexName(u"year"_s);
        for (periods.first(); !periods.eof(); periods.next()) {
            if (periods.value(u"period").toLongLong() != group || !take(periods))
                continue;
            const QString value = periods.value(field).toString();
            if (!once || !values.contains(value))
                values << value;
        }
    } catch (const DbfError& error) {
        // Callers get the dataset kind of error, though the walk uses the lower-level table.
        throw datasetErrorOf(error);
    }
    return values;
}

} // namespace

QStringList reportingYears(const QString& folder, int group)
{
    return collect(folder, group, u"year"_s, [](const DbfTable&) { return true; });
}

YearChoice reportingYearChoice(const QString& folder, int group)
{
    YearChoice choice;
    // Each repeat overwrites the one before, so the last wins: rows 1997, 1997, 1998, 1998, 1999
    // give repeated = 1998.
    for (const QString& year : reportingYearRows(folder, group)) {
        if (choice.years.contains(year))
            choice.repeated = year;
        else
            choice.years << year;
    }
    return choice;
}

QStringList reportingYears(const QString& folder, std::initializer_list<int> groups)
{
    QStringList years;
    for (const int group : groups) {
        for (const QString& year : reportingYears(folder, group)) {
            if (!years.contains(year))
                years << year;
        }
    }
    // Groups are appended one after another, so their years may interleave; sorting by number
    // restores the year order across them.
    std::sort(years.begin(), years.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return years;
}

QStringList reportingYearRows(const QString& folder, int group)
{
    return collect(folder, group, u"year"_s, [](const DbfTable&) { return true; }, false);
}

QStringList reportingPeriods(const QString& folder, int group, const QString& year)
{
    // The year is compared as text, so it has to be written the way the field reads.
    return collect(folder, group, u"kvartal"_s,
                   [&](const DbfTable& row) { return row.value(u"year").toString() == year; });
}

} // namespace vorn

/*
 * Turns a year and a period code into first and last days by month arithmetic; reportingDays
 * handles code 0 itself and leaves the rest to Granitsy_perioda.
 */
#include "forms2010/ReportingPeriods2010.h"

namespace vorn {

std::optional<PeriodBounds> Granitsy_perioda(int year, int code)
{
    if (year < 1 || year > 9999)
        return std::nullopt;
    const int months = year == 2010 ? 6 : 3;
    if (code < 1 || code > 12 / months)
        return std::nullopt;
    // Code 2 of 2010 starts in month (2 - 1) * 6 + 1 = 7 and ends on 31 December; code 3 of 2011
    // gives 1 July to 30 September.
    const QDate first(year, (code - 1) * months + 1, 1);
    return PeriodBounds{first, first.addMonths(months).addDays(-1)};
}

std::optional<PeriodBounds> reportingDays(int year, int code)
{
    if (code == 0 && year >= 1 && year <= 9999)
        return PeriodBounds{QDate(year, 1, 1), QDate(year, 12, 31)};
    return Granitsy_perioda(year, code);
}

} // namespace vorn

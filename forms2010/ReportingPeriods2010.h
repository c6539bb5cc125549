#pragma once

#include <QDate>
#include <optional>

namespace vorn {

// The first and last day of a reporting period of the forms from 2010.
struct PeriodBounds
{
    QDate first;
    QDate last;

    bool contains(const QDate& d) const { return first <= d && d <= last; }
};

// The bounds of period `code` of the year: the half-years 1 and 2 in 2010, the quarters
// 1 to 4 in any other year. Nothing for another code (0 among them) or a year outside
// 1–9999.
std::optional<PeriodBounds> Granitsy_perioda(int year, int code);

// The days of a form's reporting period: those of Granitsy_perioda, the whole year for the
// code 0. Nothing for another code or a year outside 1–9999.
std::optional<PeriodBounds> reportingDays(int year, int code);

} // namespace vorn

#pragma once

#include <QString>

namespace vorn::amounts {

// How the calculation packets write their numbers, with "." whatever the locale.

// Whole roubles: rounded once, a half away from zero, without a point (1234.5 gives 1235).
QString wholeRoubles(double amount);
// Rubles and kopecks with exactly two decimals (1234.5 gives 1234.50), not rounded first.
QString twoDecimals(double amount);
// A count: the nearest whole number, a half away from zero, as the roubles written are.
qint64 wholeCount(double cell);
// A cell counts as zero when it rounds to 0 (its magnitude is at most one half).
bool isZero(double cell);
// part over whole in per cent with five decimals at most eight significant digits, from
// operands already rounded by the caller; "0.00000" when the whole is 0.
QString percentage(double part, double whole);

} // namespace vorn::amounts

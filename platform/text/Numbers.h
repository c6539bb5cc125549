#pragma once

#include <QString>
#include <optional>

namespace vorn {

// Rounds to the nearest integer, a half to the even neighbour (the program's Round).
qint64 roundHalfEven(double x);

// Rounds an amount to kopecks, a half away from zero, on the decimal the double stands for
// (Decimal::of): 2.675 gives 2.68. A product or a sum of amounts is computed in Decimal first.
double round2(double x);

// Rounds an amount to whole units in the same way.
double roundUnits(double x);
// The same as a whole number: the roubles of a sheet that holds whole roubles.
qint64 wholeUnitsOf(double amount);

// The kopecks of an amount that has no more than two decimals, as every stored sum has: a
// hundred times it lies within a millionth of a kopeck of them, so this is exact and cheap
// enough for totals of a large employer's forms.
qint64 kopecksOf(double amount);

// The exact sum of two such amounts: a running total of many stays on its kopeck, where a
// binary one drifts off it (1745.55 + 18204.92 + 350.03 would give 20300.499999999996).
double addAmounts(double a, double b);

// Fixed notation with the given number of decimals and "." whatever the locale, rounded as
// round2 does.
QString formatFixed(double x, int decimals);

// The shortest general notation (up to 15 significant digits) with ".".
QString formatNumber(double x);

// A number typed or read as text: blanks around it are ignored, "," is taken as ".".
// Empty or malformed text gives nothing.
std::optional<double> parseNumber(const QString& text);
std::optional<qint64> parseInteger(const QString& text);

} // namespace vorn

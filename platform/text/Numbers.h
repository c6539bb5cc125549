#pragma once

#include <QString>
#include <optional>

namespace vorn {

// Rounds to the nearest integer, a half to the even neighbour (the program's Round).
qint64 roundHalfEven(double x);

// Rounds to kopecks, a half away from zero: x / 0.01 shifted by a half toward its sign,
// truncated and scaled back, computed in extended precision as the contribution rules do.
double round2(double x);

// Rounds to whole units, a half away from zero.
double roundUnits(double x);

// Fixed notation with the given number of decimals and "." whatever the locale.
QString formatFixed(double x, int decimals);

// The shortest general notation (up to 15 significant digits) with ".".
QString formatNumber(double x);

// A number typed or read as text: blanks around it are ignored, "," is taken as ".".
// Empty or malformed text gives nothing.
std::optional<double> parseNumber(const QString& text);
std::optional<qint64> parseInteger(const QString& text);

} // namespace vorn

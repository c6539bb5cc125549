/*
 * Turns stored amounts and counts into the figures the calculation documents carry; zero is tested
 * on the rounded value.
 */
#include "export2010/CalculationAmounts.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>

namespace vorn::amounts {

QString wholeRoubles(double amount)
{
    return formatFixed(roundUnits(amount), 0);
}

QString twoDecimals(double amount)
{
    return formatFixed(amount, 2);
}

qint64 wholeCount(double cell)
{
    return wholeUnitsOf(cell);
}

bool isZero(double cell)
{
    return wholeCount(cell) == 0;
}

QString percentage(double part, double whole)
{
    constexpr int kDecimals = 5;
    constexpr int kSignificant = 8;
    // Tested first, as dividing by zero would give infinity or NaN.
    if (whole == 0)
        return formatFixed(0, kDecimals);
    const double ratio = part / whole * 100;
    // Digits beyond the eighth significant one are rounded away before the decimals are shown.
    const int integerDigits =
        ratio == 0 ? 1 : std::max(1, static_cast<int>(std::floor(std::log10(std::fabs(ratio)))) + 1);
    // 10000 over 3 gives 333333.333...: six integer digits leave two decimals, so the text is
    // 333333.33000.
    const int kept = std::clamp(kSignificant - integerDigits, 0, kDecimals);
    const double scale = std::pow(10.0, kept);
    return formatFixed(std::round(ratio * scale) / scale, kDecimals);
}

} // namespace vorn::amounts

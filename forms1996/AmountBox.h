#pragma once

#include "platform/text/Decimal.h"

#include <algorithm>

namespace vorn {

// What an amount box of the 1996–2009 editors holds once a value is put into it: the value
// rounded to kopecks as money (halves away from zero) and kept within 0 … 99 999 999 999. A
// rule that places a value into such a box goes on with the value the box holds.
inline Decimal amountBox(const Decimal& value)
{
    return std::clamp(value.rounded(2), Decimal(0), Decimal(99'999'999'999));
}

inline double amountBox(double value)
{
    return amountBox(Decimal::of(value)).toDouble();
}

} // namespace vorn

#pragma once

#include "platform/text/Numbers.h"

#include <algorithm>

namespace vorn {

// What an amount box of the 1996–2009 editors holds once a value is put into it: the value
// rounded to kopecks (halves away from zero) and kept within 0 … 99 999 999 999. A rule
// that places a value into such a box goes on with the value the box holds.
inline double amountBox(double value)
{
    return std::clamp(round2(value), 0.0, 99'999'999'999.0);
}

} // namespace vorn

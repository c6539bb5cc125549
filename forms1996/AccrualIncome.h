#pragma once

#include "platform/text/Decimal.h"

#include <span>

namespace vorn {

// The accruals of an SZV-1 or SZV-3 form month by month, summed exactly.
Decimal accrualTotal(std::span<const double> amounts);

// The taxable income of such a form: its monthly accruals less the sick-leave pay among them.
Decimal taxableIncome(std::span<const double> accruals, std::span<const double> sickPay);

} // namespace vorn

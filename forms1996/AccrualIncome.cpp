#include "forms1996/AccrualIncome.h"

namespace vorn {

Decimal accrualTotal(std::span<const double> amounts)
{
    Decimal total;
    for (const double amount : amounts)
        total += Decimal::of(amount);
    return total;
}

Decimal taxableIncome(std::span<const double> accruals, std::span<const double> sickPay)
{
    return accrualTotal(accruals) - accrualTotal(sickPay);
}

} // namespace vorn

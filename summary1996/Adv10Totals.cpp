/*
 * Stateless arithmetic on the figures the caller passes in.
 */
#include "summary1996/Adv10Totals.h"

#include <algorithm>
#include <numeric>

namespace vorn {

double Adv10Totals::sum(const QList<double>& months)
{
    return std::accumulate(months.begin(), months.end(), 0.0);
}

double Adv10Totals::cumulative(const QList<double>& months)
{
    // Also the result for an empty list.
    double largest = 0;
    for (const double month : months)
        largest = std::max(largest, month);
    return largest;
}

double Adv10Totals::endDebt(double startDebt, double accrued, double transferred)
{
    // For example, 100 + 50 - 30 = 120.
    return startDebt + accrued - transferred;
}

} // namespace vorn

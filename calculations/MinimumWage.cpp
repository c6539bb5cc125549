/*
 * Picks one rate per fund by birth year, then runs all periods through a separate sum for each
 * fund, so the funds share the day bounds but no running totals.
 */
#include "calculations/MinimumWage.h"

#include "forms2010/Contributions2010.h"

namespace vorn {

FundAmounts minimumWageRates(const CategoryRates& rates, int birthYear)
{
    const CategoryRates::Group& pension = rates.group(birthYear > 1966 ? 3 : 2);
    const CategoryRates::Group& medical = rates.group(1);
    return {pension.strah, pension.nakop, medical.strah, medical.nakop};
}

std::array<Decimal, 4> minimumWageContributions(const QList<ActivityPeriod>& periods, const CategoryRates& rates,
                                                int birthYear, int year, int decimals)
{
    const std::optional<PeriodBounds> days = reportingDays(year, 0);
    const FundAmounts percent = minimumWageRates(rates, birthYear);
    std::array<Decimal, 4> sums{};
    for (std::size_t fund = 0; fund < sums.size(); ++fund) {
        MinimumWageSum sum(percent.at(fund), rates.min_trud, days);
        for (const ActivityPeriod& period : periods)
            sum.add(period.begin, period.end);
        // Rounding comes once, after the last period: two parts of 0.004 give 0.01 at two places,
        // but would give 0.00 if rounded one by one.
        sums.at(fund) = sum.rounded(decimals);
    }
    return sums;
}

} // namespace vorn

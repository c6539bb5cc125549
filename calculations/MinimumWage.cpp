#include "calculations/MinimumWage.h"

namespace vorn {

double Rasch_min_trud(const QDate& begin, const QDate& end, double rate, double min_trud)
{
    const double month = rate * min_trud / 100;
    const bool newYear = begin.month() == 1 && begin.day() == 1;
    const QDate start = newYear ? begin : begin.addDays(1);
    if (start > end)
        return 0;
    const double startDays = start.daysInMonth();
    if (start.year() == end.year() && start.month() == end.month())
        return month / startDays * (end.day() - start.day() + 1);
    const int between = (end.month() - start.month()) + 12 * (end.year() - start.year()) - 1;
    double sum = month * between;
    sum += month / startDays * (startDays - start.day() + 1);
    sum += month / end.daysInMonth() * end.day();
    return sum;
}

FundAmounts minimumWageRates(const CategoryRates& rates, int birthYear)
{
    const CategoryRates::Group& pension = rates.group(birthYear > 1966 ? 3 : 2);
    const CategoryRates::Group& medical = rates.group(1);
    return {pension.strah, pension.nakop, medical.strah, medical.nakop};
}

FundAmounts minimumWageContributions(const QList<ActivityPeriod>& periods, const CategoryRates& rates,
                                     int birthYear)
{
    const FundAmounts percent = minimumWageRates(rates, birthYear);
    FundAmounts sums{};
    for (const ActivityPeriod& period : periods) {
        for (std::size_t fund = 0; fund < sums.size(); ++fund)
            sums.at(fund) += Rasch_min_trud(period.begin, period.end, percent.at(fund), rates.min_trud);
    }
    return sums;
}

} // namespace vorn

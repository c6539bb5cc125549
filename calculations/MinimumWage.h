#pragma once

#include "refbooks/RateTables.h"

#include <QDate>
#include <QList>
#include <array>

namespace vorn {

// The contributions of a head of a peasant farm and of its members, computed from the
// minimum monthly wage of the year rather than from earnings.

// What one period of activity from `begin` to `end` adds at `rate` per cent of `min_trud`:
// whole months at the monthly amount, the first and the last month by their days. The
// period is counted from the day after `begin`, except from the 1st of January, so a
// one-day period other than the 1st of January adds nothing.
double Rasch_min_trud(const QDate& begin, const QDate& end, double rate, double min_trud);

struct ActivityPeriod {
    QDate begin;
    QDate end;
};

// The four funds in the order of the columns 3 to 6: insurance and accumulative parts of
// the pension, ФФОМС, ТФОМС.
using FundAmounts = std::array<double, 4>;

// The rates of the four funds for a person born in `birthYear`: the pension rates of group 2
// up to 1966, of group 3 from 1967; the medical ones of group 1 for everyone.
FundAmounts minimumWageRates(const CategoryRates& rates, int birthYear);

// The sums of every period per fund, unrounded.
FundAmounts minimumWageContributions(const QList<ActivityPeriod>& periods, const CategoryRates& rates,
                                     int birthYear);

} // namespace vorn

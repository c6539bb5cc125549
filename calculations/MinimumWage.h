#pragma once

#include "platform/text/Decimal.h"
#include "refbooks/RateTables.h"

#include <QDate>
#include <QList>
#include <array>

namespace vorn {

// The contributions of a head of a peasant farm and of its members, computed from the
// minimum monthly wage of the year rather than from earnings, by the rule of the forms'
// category "ФЛ" (MinimumWageSum): whole months at the monthly amount, the first and the last
// month by their days, every day of the calculation's year counted.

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

// The sums of every period's days in `year` per fund, each rounded as money to `decimals`
// places (2 for the head's kopecks, 0 for a member's roubles).
std::array<Decimal, 4> minimumWageContributions(const QList<ActivityPeriod>& periods, const CategoryRates& rates,
                                                int birthYear, int year, int decimals);

} // namespace vorn

#include "forms1996/Contributions1996.h"

#include "forms1996/AmountBox.h"

namespace vorn {

std::optional<Szv1Contributions> Rasch_vznos_1996(const RateTables& tables, const QString& category, int year,
                                                   double income)
{
    const auto rates = tables.ratesOf(CategoryGroup::Years1996To2000, category, year);
    if (!rates)
        return std::nullopt;
    const CategoryRates::Group& g = rates->group(1);
    const Decimal base = Decimal::of(income);
    return Szv1Contributions{amountBox(base.percent(Decimal::of(g.strah))).toDouble(),
                             amountBox(base.percent(Decimal::of(g.nakop))).toDouble()};
}

} // namespace vorn

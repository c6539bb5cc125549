#include "calculations/ContributionLines.h"

#include "platform/text/Decimal.h"

#include <algorithm>
#include <functional>

namespace vorn {

ContributionLines contributionLines(const ContributionBases& bases, const CategoryRates& rates, qint64 ceiling)
{
    const auto& medical = rates.group(1);
    const auto& older = rates.group(2);
    const auto& younger = rates.group(3);
    // A rate of a base: its percentage plus its fixed sum, exactly.
    const auto part = [](const Decimal& base, double percent, double fixed) {
        return base.percent(Decimal::of(percent)) + Decimal::of(fixed);
    };
    using Rate = std::function<Decimal(const Decimal& p, const Decimal& q, const Decimal& m)>;
    const Rate insurance = [&](const Decimal& p, const Decimal& q, const Decimal&) {
        return part(p, older.strah, older.s_strah) + part(q, younger.strah, younger.s_strah);
    };
    const Rate accumulative = [&](const Decimal& p, const Decimal& q, const Decimal&) {
        return part(p, older.nakop, older.s_nakop) + part(q, younger.nakop, younger.s_nakop);
    };
    const Rate ffoms = [&](const Decimal&, const Decimal&, const Decimal& m) {
        return part(m, medical.strah, medical.s_strah);
    };
    const Rate tfoms = [&](const Decimal&, const Decimal&, const Decimal& m) {
        return part(m, medical.nakop, medical.s_nakop);
    };

    // Rounded to whole roubles as money, within what a cell holds.
    const auto cell = [ceiling](const Decimal& x) { return std::clamp(x, Decimal(0), Decimal(ceiling)).units(0); };

    ContributionLines lines;
    const std::array<std::pair<const Rate*, std::array<qint64, 4>*>, 4> targets{{{&insurance, &lines.insurance},
                                                                               {&accumulative, &lines.accumulative},
                                                                               {&ffoms, &lines.ffoms},
                                                                               {&tfoms, &lines.tfoms}}};
    for (const auto& [rate, out] : targets)
        (*out)[0] = cell((*rate)(Decimal(bases.older[0]), Decimal(bases.younger[0]), Decimal(bases.medical[0])));

    // The months: what they accrue together, less the months already set.
    qint64 p = 0, q = 0, m = 0;
    for (std::size_t month = 1; month < 4; ++month) {
        p += bases.older[month];
        q += bases.younger[month];
        m += bases.medical[month];
        for (const auto& [rate, out] : targets) {
            qint64 set = 0;
            for (std::size_t earlier = 1; earlier < month; ++earlier)
                set += (*out)[earlier];
            (*out)[month] = cell((*rate)(Decimal(p), Decimal(q), Decimal(m)) - Decimal(set));
        }
    }
    return lines;
}

} // namespace vorn

#include "calculations/ContributionLines.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorn {

ContributionLines contributionLines(const ContributionBases& bases, const CategoryRates& rates, qint64 ceiling)
{
    const auto& medical = rates.group(1);
    const auto& older = rates.group(2);
    const auto& younger = rates.group(3);
    using Rate = std::function<double(double p, double q, double m)>;
    const Rate insurance = [&](double p, double q, double) {
        return p / 100 * older.strah + older.s_strah + (q / 100 * younger.strah + younger.s_strah);
    };
    const Rate accumulative = [&](double p, double q, double) {
        return p / 100 * older.nakop + older.s_nakop + (q / 100 * younger.nakop + younger.s_nakop);
    };
    const Rate ffoms = [&](double, double, double m) { return m / 100 * medical.strah + medical.s_strah; };
    const Rate tfoms = [&](double, double, double m) { return m / 100 * medical.nakop + medical.s_nakop; };

    // Rounded to whole roubles, halves away from zero, within what a cell holds.
    const auto cell = [ceiling](double x) {
        return qint64(std::round(std::clamp(x, 0.0, double(ceiling))));
    };

    ContributionLines lines;
    const std::array<std::pair<const Rate*, std::array<qint64, 4>*>, 4> targets{{{&insurance, &lines.insurance},
                                                                               {&accumulative, &lines.accumulative},
                                                                               {&ffoms, &lines.ffoms},
                                                                               {&tfoms, &lines.tfoms}}};
    for (const auto& [rate, out] : targets)
        (*out)[0] = cell((*rate)(double(bases.older[0]), double(bases.younger[0]), double(bases.medical[0])));

    // The months: what they accrue together, less the months already set.
    double p = 0, q = 0, m = 0;
    for (std::size_t month = 1; month < 4; ++month) {
        p += double(bases.older[month]);
        q += double(bases.younger[month]);
        m += double(bases.medical[month]);
        for (const auto& [rate, out] : targets) {
            double set = 0;
            for (std::size_t earlier = 1; earlier < month; ++earlier)
                set += double((*out)[earlier]);
            (*out)[month] = cell((*rate)(p, q, m) - set);
        }
    }
    return lines;
}

} // namespace vorn

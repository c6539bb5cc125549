#pragma once

#include "refbooks/RateTables.h"

#include <array>

namespace vorn {

// The contributions of one block of a calculation (a tariff row of section 2, a block of
// section 3) from its bases and the rates of its tariff code. Each array holds columns 3 to
// 6: the total since the start of the period, then the last three months.
struct ContributionBases {
    std::array<qint64, 4> older{};   // pension base of persons born in 1966 or earlier
    std::array<qint64, 4> younger{}; // pension base of persons born in 1967 or later
    std::array<qint64, 4> medical{};
};

struct ContributionLines {
    std::array<qint64, 4> insurance{};    // insurance part of the pension
    std::array<qint64, 4> accumulative{};
    std::array<qint64, 4> ffoms{};
    std::array<qint64, 4> tfoms{};
};

// Rates are percentages of the base plus fixed sums (group 2 of the rates for the older
// persons, group 3 for the younger, group 1 for medical insurance). Each result is rounded
// to whole roubles, halves away from zero, and kept within 0 to `ceiling` as the cells keep
// it. The total is computed from column 3 alone; the first month from its own bases; the
// second and third as what the months so far accrue together less the months already set,
// so that a fixed sum counts in the first month only and the roubles lost to rounding are
// made up in the later months.
ContributionLines contributionLines(const ContributionBases& bases, const CategoryRates& rates,
                                    qint64 ceiling = 99999999999);

} // namespace vorn

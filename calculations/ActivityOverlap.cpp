#include "calculations/ActivityOverlap.h"

#include "calculations/CalculationTables.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {

bool overlapsAnotherRow(Dataset& rows, const ActivityPeriod& period, const OtherRows& others)
{
    const bool onRow = !(rows.eof() && rows.bof());
    const std::optional<Dataset::Bookmark> saved =
        others.changingCurrent && onRow ? std::optional(rows.bookmark()) : std::nullopt;
    bool overlaps = false;
    forEachRowInPlace(rows, [&](const Dataset& row) {
        if (overlaps || row.bookmark() == saved || (others.samePerson && !others.samePerson(row)))
            return;
        overlaps = row.asDate(u"d_beg"_s) <= period.end && period.begin <= row.asDate(u"d_end"_s);
    });
    return overlaps;
}

} // namespace vorn

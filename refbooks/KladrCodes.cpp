/*
 * Tells the level of a classifier code, and whether it is current, from its length and closing
 * zeros alone.
 */
#include "refbooks/KladrCodes.h"

#include <algorithm>

namespace vorn::kladr {
namespace {

bool endsInZeros(QByteArrayView code, qsizetype count)
{
    const QByteArrayView tail = code.last(count);
    return std::all_of(tail.begin(), tail.end(), [](char c) { return c == '0'; });
}

} // namespace

PlaceLevel placeLevelOf(QByteArrayView code)
{
    if (code.size() != kPlaceCodeLength)
        return PlaceLevel::None;
    // The longest run is tried first, since a region's code would pass the shorter tests too:
    // 7700000000000 is a region, 7700000100000 a city.
    if (endsInZeros(code, 11))
        return PlaceLevel::Region;
    if (endsInZeros(code, 8))
        return PlaceLevel::District;
    if (endsInZeros(code, 5))
        return PlaceLevel::City;
    if (endsInZeros(code, 2))
        return PlaceLevel::Locality;
    return PlaceLevel::None;
}

bool isCurrentStreet(QByteArrayView code)
{
    return code.size() == kStreetCodeLength && endsInZeros(code, 2);
}

} // namespace vorn::kladr

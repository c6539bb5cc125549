#pragma once

#include <QByteArrayView>
#include <QString>

namespace vorn::kladr {

// Codes of the address classifier, stored as digit text. A place has 13 digits: region 2,
// district 3, city 3, locality 3, actuality 2; a street 17: the place's first 11, street 4,
// actuality 2. Actuality "00" marks a current entry, any other value an outdated one.
inline constexpr int kPlaceCodeLength = 13;
inline constexpr int kStreetCodeLength = 17;

// The prefixes a code is narrowed by, one per level: the code without its actuality.
inline constexpr int kRegionPrefix = 2;
inline constexpr int kDistrictPrefix = 5;
inline constexpr int kCityPrefix = 8;
inline constexpr int kLocalityPrefix = 11;
inline constexpr int kStreetPrefix = 15;

// The table a current entry of the places file belongs in, told by the zeros its code ends
// with; an outdated entry, or a code of another shape, belongs nowhere.
enum class PlaceLevel { None, Region, District, City, Locality };
PlaceLevel placeLevelOf(QByteArrayView code);

// Whether an entry of the streets file is current.
bool isCurrentStreet(QByteArrayView code);

// The region's two digits of any code.
inline QString regionOf(const QString& code) { return code.left(kRegionPrefix); }

} // namespace vorn::kladr

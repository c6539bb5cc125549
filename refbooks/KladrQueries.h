#pragma once

#include <QString>
#include <QVariantList>

namespace vorn {

// A statement over the address tables with the values of its ? placeholders.
struct KladrStatement {
    QString sql;
    QVariantList params;
};

// The statements that read the address tables (the program's KLADR folder is their
// folder). Codes enter only as bound values. A condition that a code begins with a prefix is
// also put as a GLOB on the code, which the code tag answers, so that a table too large to
// hold (the streets) is looked up rather than read through.
namespace kladr {

// The regions, sorted by name or in the stored order of the region table.
KladrStatement regionsByName();
KladrStatement regionsStored();

// What lies directly in a region: its districts, the cities directly under it and the
// localities directly under it, sorted by name across the three tables.
KladrStatement inRegion(const QString& region);
// What lies in a district of a region: its cities and its own localities.
KladrStatement inDistrict(const QString& region, const QString& district);
// A city (its full code) with the localities under it.
KladrStatement cityWithLocalities(const QString& cityCode);
// The streets attached directly to a place: the first 11 digits of its code.
KladrStatement streetsOf(const QString& placeCode);

// The address entry panel's lists.
enum class AddressLevel { Region, District, City, Locality, Street };
// Streets under a picked place: every street anywhere under it, or only those attached to
// it directly.
enum class StreetFilter { Prefix, ExactParent };

// The leading parts of the codes of the entries last picked in one address block, one per
// level (2, 5, 8, 11 and 15 digits), empty where nothing is picked.
struct AddressCodes {
    QString region;
    QString district;
    QString city;
    QString locality;
    QString street;

    QString& of(AddressLevel level);
    const QString& of(AddressLevel level) const;
    friend bool operator==(const AddressCodes&, const AddressCodes&) = default;
};

// The list of a level below the region, narrowed by the finest code picked above it; with
// no code picked, the whole table. Sorted by name.
KladrStatement addressList(AddressLevel level, const AddressCodes& codes, StreetFilter filter);

} // namespace kladr
} // namespace vorn

/*
 * Builds the SQL and the bound values for the address lists, without running anything. Most
 * statements narrow a table by the beginning of its code through beginsWith(), which adds its
 * values to the same list as it writes its text. The placeholders are matched by position, so
 * conditions and values must be added in the same order.
 */
#include "refbooks/KladrQueries.h"

#include "refbooks/KladrCodes.h"

using namespace Qt::StringLiterals;

namespace vorn::kladr {
namespace {

// substring(column,1,n)=prefix, with the same as a GLOB the code tag can answer.
QString beginsWith(const QString& column, const QString& prefix, QVariantList& params)
{
    // Adds two values for the two placeholders. For the prefix "77" the text is
    // (substring(code,1,2)=? AND code GLOB ?), with "77" and "77*".
    params << prefix << QString(prefix + u'*');
    return u"(substring(%1,1,%2)=? AND %1 GLOB ?)"_s.arg(column).arg(prefix.size());
}

QString tableOf(AddressLevel level)
{
    switch (level) {
    case AddressLevel::Region: return u"region"_s;
    case AddressLevel::District: return u"rayon"_s;
    case AddressLevel::City: return u"gorod"_s;
    case AddressLevel::Locality: return u"punkt"_s;
    case AddressLevel::Street: return u"street"_s;
    }
    return {};
}

// The code a street list is narrowed by: the finest code picked above the street, padded
// with zeros to the 11 digits of the place the streets are attached to when only streets
// attached directly to it are wanted.
QString streetParent(const AddressCodes& codes, StreetFilter filter)
{
    for (const AddressLevel level : {AddressLevel::Locality, AddressLevel::City, AddressLevel::District, AddressLevel::Region}) {
        const QString& code = codes.of(level);
        if (code.isEmpty())
            continue;
        // With only the region "77" picked, ExactParent gives "77000000000", the streets attached
        // to the region itself; unpadded, "77" would match every street in it.
        return filter == StreetFilter::ExactParent ? code.leftJustified(kLocalityPrefix, u'0') : code;
    }
    return {};
}

QString finestAbove(AddressLevel level, const AddressCodes& codes)
{
    if (level == AddressLevel::Region)
        return {};
    // Steps down from the next coarser level, relying on AddressLevel being declared from Region
    // to Street. Levels left empty are skipped, so a city without a district still narrows the
    // localities.
    for (int above = int(level) - 1; above >= int(AddressLevel::Region); --above)
        if (const QString& code = codes.of(AddressLevel(above)); !code.isEmpty())
            return code;
    return {};
}

} // namespace

QString& AddressCodes::of(AddressLevel level)
{
    // The cast is sound because this overload runs only on an object that is not const.
    return const_cast<QString&>(std::as_const(*this).of(level));
}

const QString& AddressCodes::of(AddressLevel level) const
{
    switch (level) {
    case AddressLevel::Region: return region;
    case AddressLevel::District: return district;
    case AddressLevel::City: return city;
    case AddressLevel::Locality: return locality;
    case AddressLevel::Street: return street;
    }
    return region;
}

KladrStatement regionsByName()
{
    return {u"SELECT reg.name, reg.code, reg.ind FROM region reg ORDER BY reg.name"_s, {}};
}

KladrStatement regionsStored()
{
    return {u"SELECT reg.name, reg.code, reg.ind FROM region reg"_s, {}};
}

// Lists what lies directly under a region: all its districts, the cities outside any district and
// the localities outside any district or city. The three tables must have matching columns for the
// UNION.
KladrStatement inRegion(const QString& region)
{
    KladrStatement s;
    s.sql = u"SELECT * FROM rayon ray WHERE "_s + beginsWith(u"code"_s, region, s.params);
    s.sql += u" UNION SELECT * FROM gorod WHERE "_s + beginsWith(u"code"_s, region, s.params);
    // Digits 3 to 5 are the district; "000" keeps only cities that belong to none.
    s.sql += u" AND (substring(code,3,3)=?)"_s;
    s.params << u"000"_s;
    s.sql += u" UNION SELECT * FROM punkt WHERE "_s + beginsWith(u"code"_s, region, s.params);
    // Digits 3 to 8 cover district and city together, so six zeros leave the localities directly
    // under the region. The ORDER BY sorts the whole union.
    s.sql += u" AND (substring(code,3,6)=?) ORDER BY name"_s;
    s.params << u"000000"_s;
    return s;
}

KladrStatement inDistrict(const QString& region, const QString& district)
{
    // Takes the parts separately, two digits and three: "50" and "004" make the prefix "50004".
    const QString prefix = region + district;
    KladrStatement s;
    s.sql = u"SELECT * FROM gorod WHERE "_s + beginsWith(u"code"_s, prefix, s.params);
    s.sql += u" UNION SELECT * FROM punkt WHERE "_s + beginsWith(u"code"_s, prefix, s.params);
    // Digits 6 to 8 are the city, so localities that belong to a city of the district are left
    // out.
    s.sql += u" AND (substring(code,6,3)=?) ORDER BY name"_s;
    s.params << u"000"_s;
    return s;
}

KladrStatement cityWithLocalities(const QString& cityCode)
{
    KladrStatement s;
    // The whole code finds the city itself, its first eight digits the localities: 7800000300000
    // gives "78000003". This value goes in first because its placeholder comes first.
    s.params << cityCode;
    s.sql = u"SELECT * FROM gorod WHERE (code=?) UNION SELECT * FROM punkt WHERE "_s +
            beginsWith(u"code"_s, cityCode.left(kCityPrefix), s.params) + u" ORDER BY name"_s;
    return s;
}

KladrStatement streetsOf(const QString& placeCode)
{
    KladrStatement s;
    // The cut to eleven digits drops the actuality, which street codes do not carry at that
    // position.
    s.sql = u"SELECT * FROM street WHERE "_s + beginsWith(u"code"_s, placeCode.left(kLocalityPrefix), s.params) +
            u" ORDER BY name"_s;
    return s;
}

KladrStatement addressList(AddressLevel level, const AddressCodes& codes, StreetFilter filter)
{
    if (level == AddressLevel::Region)
        return regionsByName();
    KladrStatement s;
    s.sql = u"SELECT baz.name, baz.code, baz.ind FROM "_s + tableOf(level) + u" baz"_s;
    // The filter matters for streets only; other levels use the finest code picked above them.
    const QString code = level == AddressLevel::Street ? streetParent(codes, filter) : finestAbove(level, codes);
    // With nothing picked above there is no WHERE, and the whole table is listed.
    if (!code.isEmpty())
        s.sql += u" WHERE "_s + beginsWith(u"baz.code"_s, code, s.params);
    s.sql += u" ORDER BY baz.name"_s;
    return s;
}

} // namespace vorn::kladr

#include "applications/PersonGroups.h"

#include "export2010/PacketFile.h"
#include "platform/data/Dataset.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The ten address fields in the order of the presence test, after their prefix.
constexpr std::array kAddressParts = {u"index", u"country", u"region", u"rayon", u"gorod",
                                      u"punkt", u"street",  u"dom",    u"korp",  u"flat"};

} // namespace

void writeColumn(XmlStreamElement parent, const QString& element, const Dataset& row, const QString& column)
{
    // Dates read as dd.MM.yyyy, texts without their filling blanks.
    parent.append(element, row.asString(column));
}

void writeNameGroup(XmlStreamElement parent, const Dataset& row, const QString& prefix)
{
    TPacketFile::WritePersonName(parent, row.asString(prefix + u"family"_s), row.asString(prefix + u"name"_s),
                                 row.asString(prefix + u"father"_s));
}

void writeBirthDateGroup(XmlStreamElement parent, const Dataset& row, const QString& prefix)
{
    if (row.asBool(prefix + u"osob_d_b"_s)) {
        XmlStreamElement special = parent.append(u"ДатаРожденияОсобая"_s);
        special.append(u"День"_s, QString::number(row.asInteger(prefix + u"d_b_d"_s)));
        special.append(u"Месяц"_s, QString::number(row.asInteger(prefix + u"d_b_m"_s)));
        special.append(u"Год"_s, QString::number(row.asInteger(prefix + u"d_b_y"_s)));
    } else {
        writeColumn(parent, u"ДатаРождения"_s, row, prefix + u"d_birth"_s);
    }
}

void writeBirthPlaceGroup(XmlStreamElement parent, const Dataset& row, const QString& prefix)
{
    XmlStreamElement place = parent.append(u"МестоРождения"_s);
    writeColumn(place, u"ТипМестаРождения"_s, row, prefix + u"tip_rogd"_s);
    writeColumn(place, u"ГородРождения"_s, row, prefix + u"punkt"_s);
    writeColumn(place, u"РайонРождения"_s, row, prefix + u"rayon"_s);
    writeColumn(place, u"РегионРождения"_s, row, prefix + u"region"_s);
    writeColumn(place, u"СтранаРождения"_s, row, prefix + u"country"_s);
}

void writeAddressGroup(XmlStreamElement parent, const QString& container, const Dataset& row, AddressFields fields,
                       AddressPresence presence)
{
    const QString prefix = fields == AddressFields::Registration ? u"r_"_s : u"f_"_s;
    const auto field = [&](const char16_t* part) { return row.asString(prefix + QString::fromUtf16(part)); };
    if (presence == AddressPresence::WhenFilled
        && std::all_of(kAddressParts.begin(), kAddressParts.end(),
                       [&](const char16_t* part) { return field(part).isEmpty(); }))
        return;
    RussianAddress address;
    address.index = field(u"index");
    address.region = field(u"region");
    address.district = field(u"rayon");
    address.town = field(u"gorod");
    address.locality = field(u"punkt");
    address.street = field(u"street");
    address.house = field(u"dom");
    address.building = field(u"korp");
    address.flat = field(u"flat");
    TPacketFile::WriteRussianAddress(parent.append(container), address);
}

void writeIdentityDocumentGroup(XmlStreamElement parent, const Dataset& row)
{
    XmlStreamElement identity = parent.append(u"УдостоверяющийДокумент"_s);
    const QString kind = row.asString(u"tip_dok"_s);
    identity.append(u"ТипУдостоверяющего"_s, kind);
    XmlStreamElement document = identity.append(u"Документ"_s);
    document.append(u"НаименованиеУдостоверяющего"_s, kind == u"ПРОЧЕЕ"_s ? row.asString(u"naimen_dok"_s) : kind);
    writeColumn(document, u"СерияРимскиеЦифры"_s, row, u"ser1"_s);
    writeColumn(document, u"СерияРусскиеБуквы"_s, row, u"ser2"_s);
    writeColumn(document, u"НомерУдостоверяющего"_s, row, u"nomer"_s);
    writeColumn(document, u"ДатаВыдачи"_s, row, u"d_vid"_s);
    writeColumn(document, u"КемВыдан"_s, row, u"kem_vid"_s);
}

} // namespace vorn

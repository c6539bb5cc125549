/*
 * Turns columns of one dataset row into the XML groups that describe a person. The column names
 * are put together from a prefix and a fixed field name, so the same code serves several sets of
 * fields within a row. Groups that may be left out test their columns before appending anything,
 * and a skipped group therefore leaves no empty element behind. Nothing is kept between calls; the
 * caller decides the order of the groups by the order of its calls.
 */
#include "applications/PersonGroups.h"

#include "export2010/PacketFile.h"
#include "persons/Snils.h"
#include "platform/data/Dataset.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Each name is joined to the prefix before reading: "s_" and "punkt" test the column s_punkt.
bool allEmpty(const Dataset& row, const QString& prefix, std::initializer_list<const char16_t*> fields)
{
    return std::all_of(fields.begin(), fields.end(), [&](const char16_t* field) {
        return row.asString(prefix + QString::fromUtf16(field)).isEmpty();
    });
}

QString elementName(const GroupOptions& options, const QString& own)
{
    return options.element.isEmpty() ? own : options.element;
}

QString addressPrefix(AddressFields fields)
{
    // The enumeration has two values, so whatever is not the registration reads the f_ columns; a
    // third kind of address would need its own branch here.
    return fields == AddressFields::Registration ? u"r_"_s : u"f_"_s;
}

} // namespace

void writeColumn(XmlStreamElement parent, const QString& element, const Dataset& row, const QString& column,
                 GroupPresence presence)
{
    // Dates read as dd.MM.yyyy, texts without their filling blanks.
    const QString value = row.asString(column);
    if (presence == GroupPresence::WhenFilled && value.isEmpty())
        return;
    parent.append(element, value);
}

void writeSnils(XmlStreamElement parent, const Dataset& row)
{
    // The number is brought to the stored form on the way out, so rows that spell it differently
    // give the same text.
    parent.append(u"СтраховойНомер"_s, snilsInStoredForm(row.asString(u"snils"_s)));
}

void writeNameGroup(XmlStreamElement parent, const Dataset& row, const GroupOptions& options)
{
    const QString family = row.asString(options.prefix + u"family"_s);
    const QString name = row.asString(options.prefix + u"name"_s);
    const QString father = row.asString(options.prefix + u"father"_s);
    // One filled part is enough for the group to stand, and the blank parts are then handed on
    // with it.
    if (options.presence == GroupPresence::WhenFilled && family.isEmpty() && name.isEmpty() && father.isEmpty())
        return;
    TPacketFile::WritePersonName(parent, family, name, father, elementName(options, u"ФИО"_s));
}

void writeBirthDateGroup(XmlStreamElement parent, const Dataset& row, const GroupOptions& options)
{
    const QString plain = elementName(options, u"ДатаРождения"_s);
    const bool whenFilled = options.presence == GroupPresence::WhenFilled;
    // The flag alone decides which columns are read. When it is set, 0, 8 and 1957 give a special
    // date with День 0, Месяц 8 and Год 1957: a zero stands for an unknown part and does not drop
    // the group.
    if (row.asBool(options.prefix + u"osob_d_b"_s)) {
        const qint64 day = row.asInteger(options.prefix + u"d_b_d"_s);
        const qint64 month = row.asInteger(options.prefix + u"d_b_m"_s);
        const qint64 year = row.asInteger(options.prefix + u"d_b_y"_s);
        // A special date of three zeros is no date; the plain one is not looked at then.
        if (whenFilled && day == 0 && month == 0 && year == 0)
            return;
        // The suffix goes on the name already chosen, so a name given in the options is extended
        // in the same way as the default one.
        XmlStreamElement special = parent.append(plain + u"Особая"_s);
        special.append(u"День"_s, QString::number(day));
        special.append(u"Месяц"_s, QString::number(month));
        special.append(u"Год"_s, QString::number(year));
    } else {
        // The presence is passed on, so writeColumn itself leaves out an empty date.
        writeColumn(parent, plain, row, options.prefix + u"d_birth"_s, options.presence);
    }
}

void writeBirthPlaceGroup(XmlStreamElement parent, const Dataset& row, const GroupOptions& options)
{
    const QString& prefix = options.prefix;
    // The kind of place alone says nothing about where.
    if (options.presence == GroupPresence::WhenFilled
        && allEmpty(row, prefix, {u"punkt", u"rayon", u"region", u"country"}))
        return;
    XmlStreamElement place = parent.append(elementName(options, u"МестоРождения"_s));
    // The columns are written without a presence, so once the group stands all five elements
    // stand, the empty ones included.
    writeColumn(place, u"ТипМестаРождения"_s, row, prefix + u"tip_rogd"_s);
    writeColumn(place, u"ГородРождения"_s, row, prefix + u"punkt"_s);
    writeColumn(place, u"РайонРождения"_s, row, prefix + u"rayon"_s);
    writeColumn(place, u"РегионРождения"_s, row, prefix + u"region"_s);
    writeColumn(place, u"СтранаРождения"_s, row, prefix + u"country"_s);
}

namespace {

// The country is not among the parts, because the address written has no place for it; filled()
// takes it from the row.
RussianAddress readAddress(const Dataset& row, const QString& prefix)
{
    const auto field = [&](const char16_t* part) { return row.asString(prefix + QString::fromUtf16(part)); };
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
    return address;
}

// The country is never written; it only tells whether a foreign address is there.
bool filled(const RussianAddress& a, const Dataset& row, const QString& prefix)
{
    // The first part with text settles the question, and the country is read only when all nine
    // are empty.
    for (const QString* part : {&a.index, &a.region, &a.district, &a.town, &a.locality, &a.street, &a.house,
                                &a.building, &a.flat}) {
        if (!part->isEmpty())
            return true;
    }
    // A row with nothing but a country counts as filled too, and its group is then written with
    // the nine parts empty.
    return !row.asString(prefix + u"country"_s).isEmpty();
}

} // namespace

// This is the same test that writeAddressGroup applies, so a caller can choose between the two
// addresses before writing either.
bool addressFilled(const Dataset& row, AddressFields fields)
{
    const QString prefix = addressPrefix(fields);
    return filled(readAddress(row, prefix), row, prefix);
}

void writeAddressGroup(XmlStreamElement parent, const QString& container, const Dataset& row, AddressFields fields,
                       GroupPresence presence)
{
    const QString prefix = addressPrefix(fields);
    // Read once and used for both the test and the output.
    const RussianAddress address = readAddress(row, prefix);
    if (presence == GroupPresence::WhenFilled && !filled(address, row, prefix))
        return;
    // The container is appended only here, after the test, so a group left out does not leave its
    // container.
    TPacketFile::WriteRussianAddress(parent.append(container), address);
}

void writeIdentityDocumentGroup(XmlStreamElement parent, const Dataset& row)
{
    XmlStreamElement identity = parent.append(u"УдостоверяющийДокумент"_s);
    const QString kind = row.asString(u"tip_dok"_s);
    identity.append(u"ТипУдостоверяющего"_s, kind);
    XmlStreamElement document = identity.append(u"Документ"_s);
    // For the kind "ПРОЧЕЕ" the name comes from naimen_dok; for "ПАСПОРТ РОССИИ", say, the type
    // and the name carry the same text.
    document.append(u"НаименованиеУдостоверяющего"_s, kind == u"ПРОЧЕЕ"_s ? row.asString(u"naimen_dok"_s) : kind);
    // The series is kept in two columns and written as two elements, even when one or both are
    // empty.
    writeColumn(document, u"СерияРимскиеЦифры"_s, row, u"ser1"_s);
    writeColumn(document, u"СерияРусскиеБуквы"_s, row, u"ser2"_s);
    writeColumn(document, u"НомерУдостоверяющего"_s, row, u"nomer"_s);
    writeColumn(document, u"ДатаВыдачи"_s, row, u"d_vid"_s);
    writeColumn(document, u"КемВыдан"_s, row, u"kem_vid"_s);
}

} // namespace vorn

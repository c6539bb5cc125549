#pragma once

#include "platform/xml/XmlStreamWriter.h"

#include <QString>

namespace vorn {

class Dataset;

// The element groups of a person that the application documents are made of, each read from
// the document's row as the tables hold it: texts without their filling blanks, dates as
// dd.MM.yyyy whatever the system's settings, an empty date as empty text, numbers in decimal
// digits. Every element is written, an empty value as an empty element, unless a group says
// otherwise.

// Whether a group stands also when the fields its presence is tested on are all empty.
enum class GroupPresence { Always, WhenFilled };

// How a group is written: its presence, the prefix in front of the names of its fields ("s_"
// for the person's questionnaire beside an application) and its element's name when that is
// not the group's own.
struct GroupOptions {
    GroupPresence presence = GroupPresence::Always;
    QString prefix;
    QString element;
};

// ФИО with Фамилия, Имя and Отчество from family, name, father; when filled, one of the three
// is not empty.
void writeNameGroup(XmlStreamElement parent, const Dataset& row, const GroupOptions& options = {});

// ДатаРожденияОсобая with День, Месяц, Год from d_b_d, d_b_m, d_b_y when osob_d_b is set, else
// ДатаРождения from d_birth; when filled, one of the three numbers is not 0, respectively the
// date is not empty. A name given is the plain date's; the special one adds "Особая".
void writeBirthDateGroup(XmlStreamElement parent, const Dataset& row, const GroupOptions& options = {});

// МестоРождения with ТипМестаРождения, ГородРождения, РайонРождения, РегионРождения and
// СтранаРождения from tip_rogd, punkt, rayon, region, country; when filled, one of the places
// (not the kind) is not empty.
void writeBirthPlaceGroup(XmlStreamElement parent, const Dataset& row, const GroupOptions& options = {});

// Which address of the person: registration (r_) or actual (f_).
enum class AddressFields { Registration, Actual };

// The address group under `container`: ТипАдреса "РОССИЙСКИЙ", Индекс and РоссийскийАдрес, the
// country never written. WhenFilled leaves the whole group out when the index, country,
// region, district, city, locality, street, house, building and flat are all empty.
void writeAddressGroup(XmlStreamElement parent, const QString& container, const Dataset& row, AddressFields fields,
                       GroupPresence presence);

// Whether one of those ten fields of the address is not empty.
bool addressFilled(const Dataset& row, AddressFields fields);

// УдостоверяющийДокумент with ТипУдостоверяющего (tip_dok) and Документ: the name (naimen_dok
// for the kind "ПРОЧЕЕ", else the kind again), both series, the number, the date of issue and
// the issuer.
void writeIdentityDocumentGroup(XmlStreamElement parent, const Dataset& row);

// СтраховойНомер from the column snils, in the stored form whatever spelling the row keeps.
void writeSnils(XmlStreamElement parent, const Dataset& row);

// A value element from a column: a text as it stands, a date as dd.MM.yyyy; when filled, only
// a value that is not empty.
void writeColumn(XmlStreamElement parent, const QString& element, const Dataset& row, const QString& column,
                 GroupPresence presence = GroupPresence::Always);

} // namespace vorn

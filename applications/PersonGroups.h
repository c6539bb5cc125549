#pragma once

#include "platform/xml/XmlStreamWriter.h"

#include <QString>

namespace vorn {

class Dataset;

// The element groups of a person that the application documents are made of, each read from
// the document's row as the tables hold it: texts without their filling blanks, dates as
// dd.MM.yyyy whatever the system's settings, an empty date as empty text, numbers in decimal
// digits. Every element is written, an empty value as an empty element, unless a group says
// otherwise. `prefix` puts the names of another row's columns in front of the fields' own
// ("s_" for the person's questionnaire beside an ADV-3 application).

// ФИО with Фамилия, Имя and Отчество from family, name, father.
void writeNameGroup(XmlStreamElement parent, const Dataset& row, const QString& prefix = {});

// ДатаРожденияОсобая with День, Месяц, Год from d_b_d, d_b_m, d_b_y when osob_d_b is set, else
// ДатаРождения from d_birth.
void writeBirthDateGroup(XmlStreamElement parent, const Dataset& row, const QString& prefix = {});

// МестоРождения with ТипМестаРождения, ГородРождения, РайонРождения, РегионРождения and
// СтранаРождения from tip_rogd, punkt, rayon, region, country.
void writeBirthPlaceGroup(XmlStreamElement parent, const Dataset& row, const QString& prefix = {});

// Which address of the person: registration (r_) or actual (f_).
enum class AddressFields { Registration, Actual };

// Whether an address group stands even when all its fields are empty.
enum class AddressPresence { Always, WhenFilled };

// The address group under `container`: ТипАдреса "РОССИЙСКИЙ", Индекс and РоссийскийАдрес, the
// country never written. WhenFilled leaves the whole group out when the index, country,
// region, district, city, locality, street, house, building and flat are all empty.
void writeAddressGroup(XmlStreamElement parent, const QString& container, const Dataset& row, AddressFields fields,
                       AddressPresence presence);

// УдостоверяющийДокумент with ТипУдостоверяющего (tip_dok) and Документ: the name (naimen_dok
// for the kind "ПРОЧЕЕ", else the kind again), both series, the number, the date of issue and
// the issuer.
void writeIdentityDocumentGroup(XmlStreamElement parent, const Dataset& row);

// A value element from a column: a text as it stands, a date as dd.MM.yyyy.
void writeColumn(XmlStreamElement parent, const QString& element, const Dataset& row, const QString& column);

} // namespace vorn

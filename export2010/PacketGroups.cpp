#include "export2010/PacketFile.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The groups are made of elements just appended: their values are appended too, without a
// search for one of the same name to set.

// A place name with its abbreviation after the last blank: "Ленинский р-н". Views of the
// text, as every address of a packet passes here.
void writePlace(XmlStreamElement parent, const QString& element, QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(u' ');
    XmlStreamElement place = parent.append(element);
    place.append(u"ГеографическоеНазвание"_s, blank < 0 ? trimmed : trimmed.left(blank).trimmed());
    place.append(u"Сокращение"_s, blank < 0 ? QStringView() : trimmed.mid(blank + 1));
}

// House, building or flat: the fixed abbreviation when there is any text, then the number,
// taken after the prefix the address editors may have stored ("Д. 12").
void writeNumbered(XmlStreamElement parent, const QString& element, QStringView abbreviation, QStringView text,
                   bool trimmed)
{
    constexpr int kMaxNumber = 20;
    const bool prefixed = text.startsWith(abbreviation) && text.size() > abbreviation.size()
                          && text[abbreviation.size()] == u'.';
    const QStringView number = prefixed ? text.mid(abbreviation.size() + 1).left(kMaxNumber) : text;
    XmlStreamElement part = parent.append(element);
    if (!text.isEmpty())
        part.append(u"Сокращение"_s, abbreviation);
    part.append(u"Номер"_s, trimmed ? number.trimmed() : number);
}

} // namespace

XmlStreamElement TPacketFile::WritePersonName(XmlStreamElement parent, const QString& surname, const QString& name,
                                              const QString& patronymic, const QString& element)
{
    XmlStreamElement fio = parent.append(element);
    fio.append(u"Фамилия"_s, surname);
    fio.append(u"Имя"_s, name);
    fio.append(u"Отчество"_s, patronymic);
    return fio;
}

QString TPacketFile::personSubject(const QString& surname, const QString& name, const QString& patronymic,
                                   const QString& snils)
{
    QString subject = QStringList{surname.trimmed(), name.trimmed(), patronymic.trimmed()}.join(u' ').simplified();
    if (!snils.trimmed().isEmpty())
        subject += u", СНИЛС "_s + snils.trimmed();
    return subject;
}

void TPacketFile::WriteRussianAddress(XmlStreamElement addressElement, const RussianAddress& address, FlatNumber flat)
{
    addressElement.setOrAppend(u"ТипАдреса"_s, u"РОССИЙСКИЙ"_s);
    addressElement.setOrAppend(u"Индекс"_s, address.index);
    XmlStreamElement russian = addressElement.append(u"РоссийскийАдрес"_s);
    writePlace(russian, u"Регион"_s, address.region);
    writePlace(russian, u"Район"_s, address.district);
    writePlace(russian, u"Город"_s, address.town);
    writePlace(russian, u"НаселенныйПункт"_s, address.locality);
    writePlace(russian, u"Улица"_s, address.street);
    writeNumbered(russian, u"Дом"_s, u"Д"_s, address.house, true);
    writeNumbered(russian, u"Корпус"_s, u"КОРП"_s, address.building, true);
    writeNumbered(russian, u"Квартира"_s, u"КВ"_s, address.flat, flat == FlatNumber::Trimmed);
}

} // namespace vorn

/*
 * Streams one person's questionnaire into a packet, with the parent of each write deciding where
 * its element lands. The personal data group is filled first, then the identity document and the
 * fill date follow directly under the document element.
 */
#include "applications/Adv1Document.h"

#include "applications/PersonGroups.h"
#include "export2010/PacketFile.h"
#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {

void appendAdv1Document(XmlStreamElement packet, const Dataset& person)
{
    XmlStreamElement document = TPacketFile::AppendDocument(packet, u"АНКЕТА_ЗЛ"_s);
    XmlStreamElement data = document.append(u"АнкетныеДанные"_s);
    writeNameGroup(data, person);
    writeColumn(data, u"Пол"_s, person, u"pol"_s);
    writeBirthDateGroup(data, person);
    writeBirthPlaceGroup(data, person);
    writeColumn(data, u"Гражданство"_s, person, u"grajdan"_s);
    // The two addresses differ in presence: registration is requested always, the actual one only
    // when it is filled.
    writeAddressGroup(data, u"АдресРегистрации"_s, person, AddressFields::Registration, GroupPresence::Always);
    writeAddressGroup(data, u"АдресФактический"_s, person, AddressFields::Actual, GroupPresence::WhenFilled);
    writeColumn(data, u"Телефон"_s, person, u"telefon"_s);
    writeIdentityDocumentGroup(document, person);
    writeColumn(document, u"ДатаЗаполнения"_s, person, u"d_zapol"_s);
}

} // namespace vorn

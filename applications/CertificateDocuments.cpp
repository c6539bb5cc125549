/*
 * Writes one ADV-2 or ADV-3 application from a selected row as a document element of an export
 * packet. Both public functions go through one shared writer, which takes the kind and branches on
 * it only for the element name and for the extra personal data of the duplicate. Columns prefixed
 * "s_" give the person's recorded data, and the same columns without the prefix give what the
 * application changes, so the row must carry both sets.
 */
#include "applications/CertificateDocuments.h"

#include "applications/ApplicationExport.h"
#include "applications/PersonGroups.h"
#include "export2010/PacketFile.h"
#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The exchange (ADV-2) and the duplicate (ADV-3) differ in their element, which the
// inventory names too, and in the person's record that the duplicate repeats.
void appendCertificateDocument(XmlStreamElement packet, const Dataset& row, ApplicationKind kind)
{
    const bool duplicate = kind == ApplicationKind::Adv3;
    XmlStreamElement document = TPacketFile::AppendDocument(packet, applicationExport(kind).documentType);
    writeSnils(document, row);
    // For example, the sex on record is read from "s_pol" and the changed sex from "pol".
    const QString record = u"s_"_s;
    writeNameGroup(document, row, {.prefix = record, .element = u"ФИОизСтрахового"_s});
    if (duplicate) {
        writeColumn(document, u"ПолИзСтрахового"_s, row, u"s_pol"_s);
        writeBirthDateGroup(document, row, {.prefix = record, .element = u"ДатаРожденияИзСтрахового"_s});
        writeBirthPlaceGroup(document, row, {.prefix = record, .element = u"МестоРожденияИзСтрахового"_s});
    }

    // What the application changes: only what it holds.
    constexpr GroupPresence held = GroupPresence::WhenFilled;
    // The default prefix and element name stay, so these groups read the unprefixed columns; only
    // the presence rule differs from the groups above.
    GroupOptions heldGroup;
    heldGroup.presence = held;
    // This element is appended without a condition; the presence rule applies to the groups and
    // columns put inside it.
    XmlStreamElement changed = document.append(u"ИзменившиесяДанные"_s);
    writeNameGroup(changed, row, heldGroup);
    writeColumn(changed, u"Пол"_s, row, u"pol"_s, held);
    writeBirthDateGroup(changed, row, heldGroup);
    writeBirthPlaceGroup(changed, row, heldGroup);
    writeColumn(changed, u"Гражданство"_s, row, u"grajdan"_s, held);
    writeAddressGroup(changed, u"АдресРегистрации"_s, row, AddressFields::Registration, held);
    writeAddressGroup(changed, u"АдресФактический"_s, row, AddressFields::Actual, held);
    writeColumn(changed, u"Телефон"_s, row, u"telefon"_s, held);

    writeColumn(document, u"ПризнакОтменыОтчества"_s, row, u"otm_otch"_s, held);
    writeColumn(document, u"ПризнакОтменыМестаРождения"_s, row, u"otm_mest"_s, held);
    writeIdentityDocumentGroup(document, row);
    writeColumn(document, u"ДатаЗаполнения"_s, row, u"d_zapol"_s);
}

} // namespace

void appendAdv2Document(XmlStreamElement packet, const Dataset& application)
{
    appendCertificateDocument(packet, application, ApplicationKind::Adv2);
}

void appendAdv3Document(XmlStreamElement packet, const Dataset& application)
{
    appendCertificateDocument(packet, application, ApplicationKind::Adv3);
}

} // namespace vorn

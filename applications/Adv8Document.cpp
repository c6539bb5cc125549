/*
 * Streams one death record into a packet in the order of the calls below. The person's data comes
 * from the record itself, and the optional groups are left out when they have nothing to show.
 */
#include "applications/Adv8Document.h"

#include "applications/PersonGroups.h"
#include "export2010/PacketFile.h"
#include "platform/data/Dataset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// "0" is how the record says it has no number; a number brought in from elsewhere that is
// not all digits still stands for one.
bool numberGiven(const QString& number)
{
    // "000" and blank text count as no number, since all_of is true for an empty range; "012" and
    // "12A" count as given.
    const QString trimmed = number.trimmed();
    return !std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c == u'0'; });
}

// One filled column is enough. The number needs its own test because TfAdv8_red puts "0" in that
// field for a new record, which a plain test for emptiness would take as filled.
bool identityDocumentGiven(const Dataset& record)
{
    const auto filled = [&](const QString& column) { return !record.asString(column).isEmpty(); };
    return filled(u"tip_dok"_s) || filled(u"ser1"_s) || filled(u"ser2"_s) || numberGiven(record.asString(u"nomer"_s))
           || filled(u"d_vid"_s) || filled(u"kem_vid"_s);
}

} // namespace

void appendAdv8Document(XmlStreamElement packet, const Dataset& record, const QString& employerName)
{
    XmlStreamElement document = TPacketFile::AppendDocument(packet, u"СВЕДЕНИЯ_О_СМЕРТИ"_s);
    document.append(u"ОрганЗАГС"_s).append(u"НаименованиеОрганизации"_s, employerName);
    writeNameGroup(document, record);
    writeColumn(document, u"Пол"_s, record, u"pol"_s);
    GroupOptions whenFilled;
    whenFilled.presence = GroupPresence::WhenFilled;
    writeBirthPlaceGroup(document, record, whenFilled);
    writeBirthDateGroup(document, record);
    writeColumn(document, u"ДатаСмерти"_s, record, u"d_dead"_s);
    writeColumn(document, u"НомерЗаписиАкта"_s, record, u"n_akt"_s);
    writeColumn(document, u"ДатаЗаписиАкта"_s, record, u"d_akt"_s);
    // The whole group is skipped when no document detail is given.
    if (identityDocumentGiven(record))
        writeIdentityDocumentGroup(document, record);
    writeAddressGroup(document, u"ПоследнееМестоЖительства"_s, record, AddressFields::Registration,
                      GroupPresence::WhenFilled);
    writeSnils(document, record);
    writeColumn(document, u"ДатаЗаполнения"_s, record, u"d_zapol"_s);
}

} // namespace vorn

/*
 * Writes the chosen SZV-K packets as XML, one inventory head and one document per record of each
 * packet. The work tables say which packets there are and which document numbers they hold, while
 * what a document contains comes from the record set, looked up by those numbers. The work tables
 * and the record set must therefore come from the same forming. Each document is written from the
 * person down to the service tree of each organisation.
 */
#include "export1996/SzvKPackets.h"

#include "forms/FormKinds.h"
#include "persons/Snils.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Every value element here goes under an element just made that has none of its name yet,
// so it is appended without a search for one to set.

const QString kDocumentType = u"КОНВЕРТАЦИЯ"_s;
const QString kForm = u"СЗВ-К"_s;

// The main periods write their own conditions with the coefficient and the position.
const ServiceTreeOptions kTreeOptions{.features = {.coefficient = true, .position = true}};

} // namespace

// The record set is kept by reference and not copied, so it must outlive this source.
SzvKPacketSource::SzvKPacketSource(const TPacketFile& packetFile, WorkTables& tables, const SzvKRecords& records,
                                   LongServiceUnits units, const QDate& formationDate,
                                   std::optional<DbfTable::Bookmark> current)
    : FormPacketSource(packetFile, tables, current)
    , m_records(records)
    , m_units(std::move(units))
    , m_formationDate(formationDate)
{
}

void SzvKPacketSource::build(int index, const Packet&, PacketDocument& document,
                             const std::function<void()>& documentWritten)
{
    const PacketRow& packet = chosen(index);
    // The head goes in before any document, so its count is the packet row's kol and not a tally
    // of the loop below.
    TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.pachka, kDocumentType, packet.kol,
                                    m_formationDate, employer());
    for (const qint64 numDoc : documentsOf(packet.pachka)) {
        const SzvKRecord* record = m_records.record(numDoc);
        // formMissing has to throw here, since the record is dereferenced right after it.
        if (record == nullptr)
            formMissing(kForm, numDoc, packet.pachka);
        writeDocument(TPacketFile::AppendDocument(document.packet, kDocumentType), *record);
        // Reported once the whole document is appended, so a document that fails is not counted as
        // written.
        documentWritten();
    }
}

void SzvKPacketSource::writeDocument(XmlStreamElement doc, const SzvKRecord& record) const
{
    doc.describe(TPacketFile::personSubject(record.family, record.name, record.father, record.snils));
    doc.append(u"ВидФормы"_s, kForm);
    appendKind(doc, u"ТипСведений"_s, record.tipSved, {formKind::initial, formKind::corrective, formKind::cancelling});
    doc.append(u"СтраховойНомер"_s, snilsInStoredForm(record.snils));
    TPacketFile::WritePersonName(doc, record.family, record.name, record.father);
    // A birth date known only in parts goes out as three plain numbers without leading zeros:
    // month 5 is written as 5, not 05.
    if (record.birthInParts) {
        XmlStreamElement birth = doc.append(u"ДатаРожденияОсобая"_s);
        birth.append(u"День"_s, QString::number(record.birthDay));
        birth.append(u"Месяц"_s, QString::number(record.birthMonth));
        birth.append(u"Год"_s, QString::number(record.birthYear));
    } else {
        doc.append(u"ДатаРождения"_s, dateToStr(record.birthDate));
    }
    // The coefficient depends on the code: a record with an empty terUs gets neither, even when
    // its koef is not zero.
    if (!record.terUs.isEmpty()) {
        XmlStreamElement territorial = doc.append(u"ТерриториальныеУсловияНа31.12.2001"_s);
        territorial.append(u"ОснованиеТУ"_s, record.terUs);
        territorial.append(u"Коэффициент"_s, packetAmount(record.koef));
    }
    doc.append(u"ДатаЗаполнения"_s, dateToStr(record.filled));
    writeServiceBeforeRegistration(doc, record.numDoc);
}

void SzvKPacketSource::writeServiceBeforeRegistration(XmlStreamElement doc, qint64 numDoc) const
{
    const std::span<const SzvKOrganisation> organisations = m_records.organisations(numDoc);
    // A record without organisations gets no service element at all, rather than one with a count
    // of 0.
    if (organisations.empty())
        return;
    XmlStreamElement service = doc.append(u"СтажДоРегистрации"_s);
    service.append(u"Количество"_s, QString::number(organisations.size()));
    for (const SzvKOrganisation& organisation : organisations) {
        XmlStreamElement activity = service.append(u"ПериодДеятельности"_s);
        activity.append(u"ВидДеятельности"_s, organisation.vid);
        activity.append(u"НаименованиеОрганизации"_s, organisation.name);
        // The main periods are picked by the organisation's id, but the preferential rows are
        // passed as the whole set, not cut down to this organisation.
        writeServiceTree(activity, m_records.mainPeriods(organisation.numOrg), m_records.preferentialRows(), m_units,
                         kTreeOptions);
    }
}

} // namespace vorn

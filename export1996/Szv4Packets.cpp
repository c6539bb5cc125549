/*
 * Writes one chosen packet as XML, from its row in the work tables and the forms of the set. The
 * row supplies the inventory, with its codes and ready totals, and the list of document numbers;
 * each number then leads to a form, which supplies the document. Elements are appended in the
 * order of the calls, so moving a call moves the element in the output.
 */
#include "export1996/Szv4Packets.h"

#include "forms/FormKinds.h"
#include "persons/Snils.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Every value element here goes under an element just made that has none of its name yet,
// so it is appended without a search for one to set.

const QString kSzv41 = u"СЗВ-4-1"_s;

// Serves both the inventory description and the documents, so the two state kind and correction
// alike.
void writeKind(XmlStreamElement parent, const QString& kind, const QString& correction)
{
    appendKind(parent, u"ТипСведений"_s, kind, {formKind::initial, formKind::pension});
    appendKind(parent, u"ВидКорректировки"_s, correction, {formKind::corrective, formKind::cancelling});
}

void writeTime(XmlStreamElement parent, const QString& element, int months, int days)
{
    // Both values at zero or below leave the element out; 0 months and 5 days still write all
    // three parts.
    if (months <= 0 && days <= 0)
        return;
    XmlStreamElement time = parent.append(element);
    // Months are not carried over into years: 14 months go out as 0 years and 14 months.
    time.append(u"ВсеГоды"_s, u"0"_s);
    time.append(u"ВсеМесяцы"_s, QString::number(months));
    time.append(u"ВсеДни"_s, QString::number(days));
}

} // namespace

// The form set is kept by reference and has to outlive this source; the units and names are moved
// in and owned here.
Szv4PacketSource::Szv4PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv4FormSet& forms,
                                   LongServiceUnits units, CategoryNames names, const QDate& formationDate,
                                   std::optional<DbfTable::Bookmark> current)
    : FormPacketSource(packetFile, tables, current)
    , m_forms(forms)
    , m_units(std::move(units))
    , m_names(std::move(names))
    , m_formationDate(formationDate)
{
}

void Szv4PacketSource::build(int index, const Packet&, PacketDocument& document,
                             const std::function<void()>& documentWritten)
{
    // The index alone selects the row; the Packet argument is not used.
    const PacketRow& packet = chosen(index);
    const QString documentType = u"ИС_"_s + packet.doc;
    XmlStreamElement inventory = TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.pachka,
                                                                 documentType, packet.kol, m_formationDate, employer());
    writeDescription(inventory, packet);
    for (const qint64 numDoc : documentsOf(packet.pachka)) {
        const Szv4PacketForm* form = m_forms.form(numDoc);
        // The form is dereferenced right after this check, so formMissing must leave by throwing
        // and never return.
        if (form == nullptr)
            formMissing(u"СЗВ-4"_s, numDoc, packet.pachka);
        writeDocument(TPacketFile::AppendDocument(document.packet, documentType), packet, *form);
        // Called once the document is complete, so a caller counting the calls counts finished
        // documents.
        documentWritten();
    }
}

void Szv4PacketSource::writeDescription(XmlStreamElement inventory, const PacketRow& packet) const
{
    XmlStreamElement description = inventory.append(u"ПачкаСЗВ4"_s);
    description.append(u"РасчетныйПериод"_s, QString::number(packet.pperiod));
    appendTariff(description, m_names, packet.pkateg, packet.pdoptarif);
    writeKind(description, packet.ptipSved, packet.pvidKor);
    // Payers without contributions have no total.
    if (packet.pkateg != u"БЕЗР"_s) {
        // The totals are those stored in the packet row; nothing is added up from the documents
        // here.
        XmlStreamElement total = description.append(u"ИтогоСуммаВзносов"_s);
        total.append(u"Страховые"_s, packetAmount(packet.sums.strah));
        total.append(u"Накопительные"_s, packetAmount(packet.sums.nakop));
        total.append(u"Дополнительные"_s, packetAmount(packet.pdop));
    }
}

void Szv4PacketSource::writeDocument(XmlStreamElement doc, const PacketRow& packet, const Szv4PacketForm& form) const
{
    doc.describe(TPacketFile::personSubject(form.family, form.name, form.father, form.snils));
    doc.append(u"ВидФормы"_s, packet.doc);
    writeKind(doc, form.tipSved, form.vidKor);
    doc.append(u"СтраховойНомер"_s, snilsInStoredForm(form.snils));
    TPacketFile::WritePersonName(doc, form.family, form.name, form.father);
    // A cancelling form is written without an address; initial and corrective forms carry one.
    if (form.vidKor != formKind::cancelling)
        TPacketFile::WriteRussianAddress(doc.append(u"АдресЗЛ"_s), form.address);
    TPacketFile::WriteEmployerGroup(doc, u"Страхователь"_s, employer(), DepartmentNumber::AsStored);
    doc.append(u"РасчетныйПериод"_s, QString::number(form.period));
    doc.append(u"ДатаЗаполнения"_s, dateToStr(m_formationDate));
    appendTariff(doc, m_names, form.kateg, form.doptarif);
    // One sum above zero is enough to write all three: strah 100 with nakop and dop 0 still gives
    // three elements. With none above zero the group is left out.
    if (form.strah > 0 || form.nakop > 0 || form.dop > 0) {
        XmlStreamElement accrued = doc.append(u"НачисленоВзносовОсновных"_s);
        accrued.append(u"Страховые"_s, packetAmount(form.strah));
        accrued.append(u"Накопительные"_s, packetAmount(form.nakop));
        accrued.append(u"Дополнительные"_s, packetAmount(form.dop));
    }
    // The form's own sums do not open this group, but they are added into it: podrStr 30 and strah
    // 100 give 130, while podrStr and podrNak both at 0 give no group at all.
    if (form.podrStr > 0 || form.podrNak > 0) {
        XmlStreamElement earlier = doc.append(u"НачисленоВзносовРанее"_s);
        earlier.append(u"Страховые"_s, packetAmount(form.podrStr + form.strah));
        earlier.append(u"Накопительные"_s, packetAmount(form.podrNak + form.nakop));
    }
    writeTime(doc, u"БольничныеЛисты"_s, form.netrMes, form.netrDay);
    writeTime(doc, u"АдминистративныйОтпуск"_s, form.otpMes, form.otpDay);
    // The packet's form decides what the main rows show: all features in "СЗВ-4-1", territory and
    // children only in any other. The coefficient is switched off for both.
    writeServiceTree(doc, m_forms.mainPeriods(form.numDoc), m_forms.preferentialRows(), m_units,
                     {.mainFeatures = packet.doc == kSzv41 ? MainRowFeatures::All : MainRowFeatures::TerritoryAndChildren,
                      .features = {.coefficient = false}});
}

} // namespace vorn

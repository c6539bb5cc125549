/*
 * Builds the XML of one packet from its packet row and the form set kept from the forming: first
 * the inventory with the period and the earnings totals, then a document for each form number the
 * packet lists. The packet row gives the inventory its values and all periods their name, while
 * the person, tariff, contract, amounts and service come from the form. Elements are appended in
 * the order they are to stand, so moving a call moves its element in the output.
 */
#include "export1996/Szv13Packets.h"

#include "forms/FormKinds.h"
#include "persons/Snils.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Every value element here goes under an element just made that has none of its name yet,
// so it is appended without a search for one to set.

// Earnings by month: a month counts when either of its amounts is not 0, and the stored
// totals close the list.
void writeEarnings(XmlStreamElement document, const Szv13Form& form)
{
    // The months are collected first because their count is written ahead of their lines.
    std::vector<int> months;
    for (int m = 0; m < 12; ++m) {
        if (form.monthSums[std::size_t(m)] != 0 || form.monthSickLeave[std::size_t(m)] != 0)
            months.push_back(m);
    }
    // Without a month to show the whole element is left out, even when the form has stored totals.
    if (months.empty())
        return;
    XmlStreamElement earnings = document.append(u"Заработок"_s);
    // The total line is counted too: amounts in January and March alone give 3.
    earnings.append(u"Количество"_s, QString::number(months.size() + 1));
    const auto line = [&earnings](const QString& type, std::optional<int> month, double all, double sickLeave) {
        XmlStreamElement row = earnings.append(u"СтрокаЗаработка"_s);
        row.append(u"ТипСтроки"_s, type);
        if (month)
            row.append(u"Месяц"_s, QString::number(*month));
        row.append(u"НачисленоВсего"_s, packetAmount(all));
        row.append(u"НачисленоПоБольничным"_s, packetAmount(sickLeave));
    };
    for (const int m : months)
        line(u"МЕСЯЦ"_s, m + 1, form.monthSums[std::size_t(m)], form.monthSickLeave[std::size_t(m)]);
    // The total line has no month, so its Месяц element is left out.
    line(u"ИТОГО"_s, std::nullopt, form.sum, form.netr);
}

} // namespace

// The form set is held by reference and has to outlive this source; the name tables and units are
// moved into it.
Szv13PacketSource::Szv13PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv13FormSet& forms,
                                     LongServiceUnits units, CategoryNames categories, PeriodNames periods,
                                     const QDate& formationDate, std::optional<DbfTable::Bookmark> current)
    : FormPacketSource(packetFile, tables, current)
    , m_forms(forms)
    , m_units(std::move(units))
    , m_categories(std::move(categories))
    , m_periods(std::move(periods))
    , m_formationDate(formationDate)
{
}

void Szv13PacketSource::build(int index, const Packet&, PacketDocument& document,
                              const std::function<void()>& documentWritten)
{
    const PacketRow& packet = chosen(index);
    const QString documentType = szv3() ? u"СТАРЫЕ_ИС_СЗВ-3"_s : u"СТАРЫЕ_ИС_СЗВ-1"_s;
    XmlStreamElement inventory = TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.pachka,
                                                                 documentType, packet.kol, m_formationDate, employer());
    XmlStreamElement description = inventory.append(u"ПачкаСтарыхИС"_s);
    writePeriod(description, packet.pkvartal, packet.pperiod, packet);
    description.append(u"НачисленоВсего"_s, packetAmount(packet.sums.nakop));
    description.append(u"НачисленоПоБольничным"_s, packetAmount(packet.pdop));

    for (const qint64 numDoc : documentsOf(packet.pachka)) {
        const Szv13Form* form = m_forms.form(numDoc);
        // A form absent from the set ends the build with a DatasetError, so the dereference below
        // is reached with a found form. This can happen when the work tables hold packets of
        // another forming than the set's.
        if (form == nullptr)
            formMissing(szv3() ? u"СЗВ-3"_s : u"СЗВ-1"_s, numDoc, packet.pachka);
        writeDocument(TPacketFile::AppendDocument(document.packet, documentType), packet, *form);
        documentWritten();
    }
}

// The period's name is that of the packet's year and quarter, in every document of it.
void Szv13PacketSource::writePeriod(XmlStreamElement parent, int quarter, int year, const PacketRow& packet) const
{
    XmlStreamElement period = parent.append(u"ОтчетныйПериод"_s);
    period.append(u"Квартал"_s, QString::number(quarter));
    period.append(u"Год"_s, QString::number(year));
    period.append(u"Название"_s, m_periods.of(packet.pperiod, packet.pkvartal));
}

void Szv13PacketSource::writeDocument(XmlStreamElement doc, const PacketRow& packet, const Szv13Form& form) const
{
    doc.describe(TPacketFile::personSubject(form.family, form.name, form.father, form.snils));
    appendKind(doc, u"ТипСведений"_s, form.tipSved,
               {formKind::initial, formKind::pension, formKind::corrective, formKind::cancelling});
    writeHeader(doc, packet, form);
    XmlStreamElement contributions = doc.append(u"НачисленныеВзносы"_s);
    // The field strah serves both forms: for SZV-3 it is written as the contributions since the
    // start of the year, for SZV-1 as the employer's part, with strah2 as the employee's.
    if (szv3()) {
        contributions.append(u"СуммаЗаработкаСначалаГода"_s, packetAmount(form.dohod));
        contributions.append(u"СуммаВзносовСначалаГода"_s, packetAmount(form.strah));
    } else {
        contributions.append(u"ВзносыРаботодателя"_s, packetAmount(form.strah));
        contributions.append(u"ВзносыРаботника"_s, packetAmount(form.strah2));
    }
    writeEarnings(doc, form);
    // The main periods are those of this form, but the preferential rows are passed for the whole
    // set, as they are grouped by main period and not by form.
    writeServiceTree(doc, m_forms.mainPeriods(form.numDoc), m_forms.preferentialRows(), m_units,
                     {.features = {.coefficient = true}});
}

void Szv13PacketSource::writeHeader(XmlStreamElement doc, const PacketRow& packet, const Szv13Form& form) const
{
    XmlStreamElement header = doc.append(u"ЗаголовокСтарыхИС"_s);
    header.append(u"СтраховойНомер"_s, snilsInStoredForm(form.snils));
    TPacketFile::WritePersonName(header, form.family, form.name, form.father);
    TPacketFile::WriteEmployerGroup(header, u"Работодатель"_s, employer(), DepartmentNumber::AsStored);
    writePeriod(header, form.kvartal, form.period, packet);
    // The date of this export, not the form's own dZapol, which is read for printing.
    header.append(u"ДатаЗаполнения"_s, dateToStr(m_formationDate));
    // SZV-1 passes no additional tariff at all, which differs from the SZV-3 case of passing a
    // code that happens to be empty.
    appendTariff(header, m_categories, form.kateg, szv3() ? std::optional<QString>(form.doptarif) : std::nullopt);
    // One filled field is enough for the group, and then all three elements are written: a form
    // with just a contract number also gets the date and payment code elements.
    if (!form.numDog.isEmpty() || form.dDog.isValid() || !form.vidVipl.isEmpty()) {
        XmlStreamElement contract = header.append(u"СведенияОдоговоре"_s);
        contract.append(u"Номер"_s, form.numDog);
        contract.append(u"ДатаЗаключения"_s, dateToStr(form.dDog));
        contract.append(u"КодВидаВыплаты"_s, form.vidVipl);
    }
    header.append(u"Валюта"_s, form.money);
}

} // namespace vorn

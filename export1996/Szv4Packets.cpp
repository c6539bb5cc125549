#include "export1996/Szv4Packets.h"

#include "platform/data/Dataset.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Dates.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Every value element here goes under an element just made that has none of its name yet,
// so it is appended without a search for one to set.

const QString kSzv41 = u"СЗВ-4-1"_s;

// A code with a text of its own: the text, an empty element for the empty code, no element
// for any other code.
void writeCoded(XmlStreamElement parent, const QString& element, const QString& code,
                std::initializer_list<std::pair<QString, QString>> texts)
{
    if (code.isEmpty()) {
        parent.append(element, QString());
        return;
    }
    for (const auto& [known, text] : texts) {
        if (code == known) {
            parent.append(element, text);
            return;
        }
    }
}

void writeKind(XmlStreamElement parent, const QString& kind, const QString& correction)
{
    writeCoded(parent, u"ТипСведений"_s, kind, {{u"ИСХД"_s, u"ИСХОДНАЯ"_s}, {u"ПЕНС"_s, u"ПЕНСИОННАЯ"_s}});
    writeCoded(parent, u"ВидКорректировки"_s, correction,
               {{u"КОРР"_s, u"КОРРЕКТИРУЮЩАЯ"_s}, {u"ОТМН"_s, u"ОТМЕНЯЮЩАЯ"_s}});
}

void writeTime(XmlStreamElement parent, const QString& element, int months, int days)
{
    if (months <= 0 && days <= 0)
        return;
    XmlStreamElement time = parent.append(element);
    time.append(u"ВсеГоды"_s, u"0"_s);
    time.append(u"ВсеМесяцы"_s, QString::number(months));
    time.append(u"ВсеДни"_s, QString::number(days));
}

} // namespace

CategoryNames readCategoryNames2002(const QString& baseFolder)
{
    SqlConnection sql(baseFolder);
    CategoryNames names;
    for (const QVariantList& row : sql.select(u"SELECT kod_kat, sname FROM kat_pl WHERE period=3"_s).rows) {
        if (!names.contains(row.value(0).toString()))
            names.insert(row.value(0).toString(), row.value(1).toString());
    }
    return names;
}

Szv4PacketSource::Szv4PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv4FormSet& forms,
                                   LongServiceUnits units, CategoryNames names, const QDate& formationDate,
                                   std::optional<DbfTable::Bookmark> current)
    : m_packetFile(packetFile)
    , m_tables(tables)
    , m_forms(forms)
    , m_units(std::move(units))
    , m_names(std::move(names))
    , m_formationDate(formationDate)
    , m_current(current)
{
}

QList<PacketSource::Packet> Szv4PacketSource::collect(PacketChoice choice)
{
    m_employer = m_packetFile.employer();
    m_chosen.clear();
    QSet<qint64> chosenNumbers;
    for (const PacketRow& packet : m_tables.packets()) {
        if (isChosen(packet, choice, m_current)) {
            m_chosen.append(packet);
            chosenNumbers.insert(packet.pachka);
        }
    }
    m_documents.clear();
    m_tables.forEachContent([&](const ContentRow& content) {
        if (chosenNumbers.contains(content.pachka))
            m_documents[content.pachka].push_back(content.numDoc);
    });
    QList<Packet> packets;
    for (const PacketRow& packet : std::as_const(m_chosen))
        packets.append({packet.pachka, packet.kol});
    return packets;
}

void Szv4PacketSource::build(int index, const Packet&, PacketDocument& document,
                             const std::function<void()>& documentWritten)
{
    const PacketRow& packet = m_chosen.at(index);
    const QString documentType = u"ИС_"_s + packet.doc;
    XmlStreamElement inventory = TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.pachka,
                                                                 documentType, packet.kol, m_formationDate, m_employer);
    writeDescription(inventory, packet);

    const auto documents = m_documents.constFind(packet.pachka);
    if (documents == m_documents.cend())
        return;
    for (const qint64 numDoc : *documents) {
        const Szv4PacketForm* form = m_forms.form(numDoc);
        if (form == nullptr) {
            throw DatasetError(u"Форма СЗВ-4 №%1 пачки №%2 не найдена среди сформированных.\rСформируйте пачки заново."_s
                                   .arg(numDoc)
                                   .arg(packet.pachka));
        }
        writeDocument(TPacketFile::AppendDocument(document.packet, documentType), packet, *form);
        documentWritten();
    }
}

void Szv4PacketSource::writeTariff(XmlStreamElement parent, const QString& category, const QString& extraTariff) const
{
    XmlStreamElement tariff = parent.append(u"ТарифСтраховыхВзносов"_s);
    tariff.append(u"КодКатегории"_s, category);
    tariff.append(u"КодДополнительногоТарифа"_s, extraTariff);
    tariff.append(u"НазваниеКатегории"_s, m_names.value(category));
    tariff.append(u"НазваниеДополнительногоТарифа"_s, m_names.value(extraTariff));
}

void Szv4PacketSource::writeDescription(XmlStreamElement inventory, const PacketRow& packet) const
{
    XmlStreamElement description = inventory.append(u"ПачкаСЗВ4"_s);
    description.append(u"РасчетныйПериод"_s, QString::number(packet.pperiod));
    writeTariff(description, packet.pkateg, packet.pdoptarif);
    writeKind(description, packet.ptipSved, packet.pvidKor);
    // Payers without contributions have no total.
    if (packet.pkateg != u"БЕЗР"_s) {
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
    doc.append(u"СтраховойНомер"_s, form.snils);
    TPacketFile::WritePersonName(doc, form.family, form.name, form.father);
    if (form.vidKor != u"ОТМН"_s)
        TPacketFile::WriteRussianAddress(doc.append(u"АдресЗЛ"_s), form.address);
    TPacketFile::WriteEmployerGroup(doc, u"Страхователь"_s, m_employer, DepartmentNumber::AsStored);
    doc.append(u"РасчетныйПериод"_s, QString::number(form.period));
    doc.append(u"ДатаЗаполнения"_s, dateToStr(m_formationDate));
    writeTariff(doc, form.kateg, form.doptarif);
    if (form.strah > 0 || form.nakop > 0 || form.dop > 0) {
        XmlStreamElement accrued = doc.append(u"НачисленоВзносовОсновных"_s);
        accrued.append(u"Страховые"_s, packetAmount(form.strah));
        accrued.append(u"Накопительные"_s, packetAmount(form.nakop));
        accrued.append(u"Дополнительные"_s, packetAmount(form.dop));
    }
    if (form.podrStr > 0 || form.podrNak > 0) {
        XmlStreamElement earlier = doc.append(u"НачисленоВзносовРанее"_s);
        earlier.append(u"Страховые"_s, packetAmount(form.podrStr + form.strah));
        earlier.append(u"Накопительные"_s, packetAmount(form.podrNak + form.nakop));
    }
    writeTime(doc, u"БольничныеЛисты"_s, form.netrMes, form.netrDay);
    writeTime(doc, u"АдминистративныйОтпуск"_s, form.otpMes, form.otpDay);
    writeServiceTree(doc, m_forms.mainPeriods(form.numDoc), m_forms.preferentialRows(), m_units,
                     {.mainFeatures = packet.doc == kSzv41, .features = {.coefficient = false}});
}

} // namespace vorn

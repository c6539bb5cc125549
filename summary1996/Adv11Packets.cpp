/*
 * Loads the ADV-11 sheets of one year and writes each as an XML packet holding a single document.
 * Adv11Statement::read collects the full and the interim sheet, fillWorkTables gives them
 * consecutive packet numbers and remembers the first, and sheetOf turns a number back into its
 * sheet. The numbering therefore has to be done before an Adv11PacketSource looks its packet up.
 * Each source serves one packet number: collect offers it, and build writes the inventory head and
 * then the document.
 */
#include "summary1996/Adv11Packets.h"

#include "export2010/ServiceFeatures.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kDocumentType = u"ВЕДОМОСТЬ_УПЛАТЫ"_s;

// Страховые, Накопительные, Дополнительные, each only when not 0.
void appendAmounts(XmlStreamElement parent, const Adv11Amounts& amounts)
{
    // The test against 0 is made on the amount itself, before packetAmount formats it; negative
    // amounts are written too.
    const std::pair<QString, double> parts[] = {
        {u"Страховые"_s, amounts.strah}, {u"Накопительные"_s, amounts.nakop}, {u"Дополнительные"_s, amounts.dop}};
    for (const auto& [element, value] : parts) {
        if (value != 0)
            parent.append(element, packetAmount(value));
    }
}

// A section of the rows by period with their total. A lone row of period 0 is the blank row
// that stands for none.
void appendSection(XmlStreamElement doc, const QString& element, const Adv11Section& rows)
{
    // Only a lone period 0 is dropped: next to other rows, a row of period 0 is written like the
    // rest.
    if (rows.empty() || (rows.size() == 1 && rows.front().first == 0))
        return;
    XmlStreamElement section = doc.append(element);
    // The count includes the "ИТОГО" line, so rows for three periods give 4.
    section.append(u"Количество"_s, QString::number(rows.size() + 1));
    Adv11Amounts total;
    for (const auto& [period, amounts] : rows) {
        XmlStreamElement line = section.append(u"СуммаЗаПериод"_s);
        line.append(u"ТипСтроки"_s, u"ДЕТАЛЬНАЯ"_s);
        line.append(u"РасчетныйПериод"_s, QString::number(period));
        // The element is appended even when all three amounts are 0; it then simply stays without
        // parts.
        appendAmounts(line.append(u"СтраховыеВзносы"_s), amounts);
        total += amounts;
    }
    XmlStreamElement line = section.append(u"СуммаЗаПериод"_s);
    line.append(u"ТипСтроки"_s, u"ИТОГО"_s);
    appendAmounts(line.append(u"СтраховыеВзносы"_s), total);
}

} // namespace

Adv11Statement Adv11Statement::read(const QString& baseFolder, int year)
{
    Adv11Statement statement;
    statement.year = year;
    Adv11Table table(baseFolder);
    // The full sheet is added before the interim one, and this order decides the packet numbers in
    // fillWorkTables. A year with neither leaves the statement without sheets.
    if (std::optional<Adv11Header> header = table.header(year, Adv11SheetType::Full)) {
        Adv11StatedSheet& sheet = statement.sheets.emplace_back();
        sheet.header = std::move(*header);
        for (const auto& [key, amounts] : table.rows(year)) {
            // Rows without amounts are dropped here, so a section left with none is omitted from
            // the document.
            if (amounts.isZero())
                continue;
            switch (key.first) {
            case Adv11Kind::StartDebt:
                sheet.startDebts.emplace_back(key.second, amounts);
                break;
            case Adv11Kind::Paid:
                sheet.payments.emplace_back(key.second, amounts);
                break;
            case Adv11Kind::EndDebt:
                sheet.endDebts.emplace_back(key.second, amounts);
                break;
            // Accrued rows are passed over because the document takes its accruals from the
            // header's amounts.
            case Adv11Kind::Accrued:
                break;
            }
        }
    }
    if (std::optional<Adv11Header> header = table.header(year, Adv11SheetType::Interim)) {
        Adv11StatedSheet& sheet = statement.sheets.emplace_back();
        sheet.type = Adv11SheetType::Interim;
        sheet.header = std::move(*header);
        // The interim sheet takes no rows from the table: its end debts are derived from the
        // header's amounts, and its start debts and payments stay empty.
        sheet.endDebts = interimEndDebts(year, sheet.header.amounts);
    }
    return statement;
}

void Adv11Statement::fillWorkTables(WorkTables& tables, qint64 pachka)
{
    // sheetOf counts from this number, so it must be the one the packets below start with.
    firstPacket = pachka;
    tables.batch([&] {
        tables.clear();
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            PacketRow packet;
            // With pachka 10 and two sheets, the full sheet becomes packet 10 and the interim one
            // packet 11.
            packet.pachka = pachka + qint64(i);
            packet.kol = 1;
            packet.doc = u"АДВ-11"_s;
            tables.appendPacket(packet);
            // A content row is added only when there are two sheets; its name column then carries
            // the sheet's type text instead of a person.
            if (sheets.size() > 1) {
                ContentRow content;
                content.pachka = packet.pachka;
                content.npp = 1;
                content.fio = sheets[i].header.tipAdv;
                tables.appendContent(content);
            }
        }
    });
}

const Adv11StatedSheet* Adv11Statement::sheetOf(qint64 pachka) const
{
    // With firstPacket 10 and two sheets, 11 gives index 1, while 9 and 12 give null. The pointer
    // refers into `sheets` and holds only while that list is unchanged.
    const qint64 index = pachka - firstPacket;
    return index >= 0 && index < qint64(sheets.size()) ? &sheets[std::size_t(index)] : nullptr;
}

Adv11PacketSource::Adv11PacketSource(const Adv11Statement& statement, CategoryNames names, EmployerDetails employer,
                                     qint64 pachka, const QDate& formationDate)
    : m_statement(statement)
    , m_names(std::move(names))
    , m_employer(std::move(employer))
    , m_pachka(pachka)
    , m_formationDate(formationDate)
{
}

QList<PacketSource::Packet> Adv11PacketSource::collect(PacketChoice)
{
    // The packet choice is ignored. A number without a sheet yields an empty list, so build is not
    // offered a packet it cannot write.
    if (!m_statement.sheetOf(m_pachka))
        return {};
    return {Packet{m_pachka, 1}};
}

// Expects a packet from collect: the sheet is dereferenced without another check. documentWritten
// is called once, after the document is complete.
void Adv11PacketSource::build(int, const Packet& packet, PacketDocument& document,
                              const std::function<void()>& documentWritten)
{
    TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.number, kDocumentType,
                                    packet.documentCount, m_formationDate, m_employer);
    writeDocument(TPacketFile::AppendDocument(document.packet, kDocumentType), *m_statement.sheetOf(packet.number));
    documentWritten();
}

void Adv11PacketSource::writeDocument(XmlStreamElement doc, const Adv11StatedSheet& sheet) const
{
    const Adv11Header& header = sheet.header;
    doc.describe(u"Ведомость за "_s + QString::number(m_statement.year));
    TPacketFile::WriteEmployerGroup(doc, u"Страхователь"_s, m_employer, DepartmentNumber::AsStored);
    // The header row holds its year as its period.
    doc.append(u"РасчетныйПериод"_s, QString::number(m_statement.year));
    doc.append(u"ДатаВедомости"_s, dateToStr(header.dForm));
    doc.append(u"ТипАДВ-11"_s, header.tipAdv);
    doc.append(u"ЧислоПачек"_s, QString::number(header.kolP));
    doc.append(u"ЧислоЗастрахованныхЛиц"_s, QString::number(header.kolSzv));
    writeTariff(doc, header);
    appendSection(doc, u"ЗадолженностьНаНачало"_s, sheet.startDebts);
    doc.append(u"ПризнакТарифа"_s, header.regr);
    // Unlike the debt and payment sections, this element is present even when all its amounts are
    // 0.
    appendAmounts(doc.append(u"НачисленияЗаПериод"_s), header.amounts);
    appendSection(doc, u"УплатаЗаПериод"_s, sheet.payments);
    appendSection(doc, u"ЗадолженностьНаКонец"_s, sheet.endDebts);
    doc.append(u"ДатаЗаполнения"_s, dateToStr(header.dZapol));
}

void Adv11PacketSource::writeTariff(XmlStreamElement doc, const Adv11Header& header) const
{
    XmlStreamElement tariff = doc.append(u"Тариф"_s);
    tariff.append(u"КодКатегории"_s, header.kateg);
    if (!header.doptarif.isEmpty())
        tariff.append(u"КодДополнительногоТарифа"_s, header.doptarif);
    // The main category's name is always written, empty if the code is unknown, whereas the
    // additional tariff's name is left out when its code is not in the list.
    tariff.append(u"НазваниеКатегории"_s, m_names.value(header.kateg));
    const auto extra = m_names.constFind(header.doptarif);
    if (!header.doptarif.isEmpty() && extra != m_names.cend())
        tariff.append(u"НазваниеДополнительногоТарифа"_s, *extra);
}

} // namespace vorn

/*
 * Turns packet rows of the work tables into XML packets of SZV-6, SPV-1 or ADV-6-2 documents.
 * Collecting comes first: it reads the employer, picks the chosen packets and gathers their
 * contents by packet number. Building a packet and listing its files then work by index into that
 * choice. Form packets keep just form numbers and take the data from the form set, so the set must
 * match the tables; an inventory is written from the content rows alone.
 */
#include "export2010/Szv6Packets.h"

#include "forms/FormKinds.h"
#include "platform/data/Dataset.h"
#include "persons/Snils.h"
#include "platform/text/Dates.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Every value element here goes under an element just made that has none of its name yet,
// so it is appended without a search for one to set.

const QString kSzv6Document = u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s;
const QString kAdv62Document = u"ОПИСЬ_СВЕДЕНИЙ_ПЕРЕДАВАЕМЫХ_СТРАХОВАТЕЛЕМ"_s;

// An unknown code gives no text, and writeKind then leaves the element out rather than writing an
// empty one.
std::optional<QString> kindText(const QString& code)
{
    if (code != formKind::initial && !formKind::corrects(code))
        return std::nullopt;
    return formKind::wordOf(code);
}

void writeKind(XmlStreamElement parent, const QString& code)
{
    if (const std::optional<QString> text = kindText(code))
        parent.append(u"ТипСведений"_s, *text);
}

QString number(qint64 value)
{
    return QString::number(value);
}

// The quarter comes before the year both in the arguments and in the XML. Both are plain integers,
// so swapped arguments would compile.
void writePeriod(XmlStreamElement parent, const QString& element, int quarter, int year)
{
    XmlStreamElement period = parent.append(element);
    period.append(u"Квартал"_s, number(quarter));
    period.append(u"Год"_s, number(year));
}

// The accrued and paid amounts of the insurance and of the accumulative part.
void writeContributions(XmlStreamElement parent, double strah, double strahUpl, double nakop, double nakopUpl)
{
    // The arguments run part by part, accrued before paid, while PacketSums is filled in another
    // order; the overload below does the matching.
    XmlStreamElement insurance = parent.append(u"СуммаВзносовНаСтраховую"_s);
    insurance.append(u"Начислено"_s, packetAmount(strah));
    insurance.append(u"Уплачено"_s, packetAmount(strahUpl));
    XmlStreamElement accumulative = parent.append(u"СуммаВзносовНаНакопительную"_s);
    accumulative.append(u"Начислено"_s, packetAmount(nakop));
    accumulative.append(u"Уплачено"_s, packetAmount(nakopUpl));
}

void writeContributions(XmlStreamElement parent, const PacketSums& sums)
{
    writeContributions(parent, sums.strah, sums.strahUpl, sums.nakop, sums.nakopUpl);
}

void writePreferential(XmlStreamElement period, const PreferentialRow& row, const LongServiceUnits& units)
{
    XmlStreamElement preferential = period.append(u"ЛьготныйСтаж"_s);
    preferential.append(u"НомерСтроки"_s, number(row.nZap));
    appendServiceFeatures(preferential, row, units);
}

// One section of the ADV-6-2 document: a line per described packet, a subtotal after the
// packets of each category and the employer's total at the end, numbered from 1.
class Adv62Section {
public:
    // The flag for initial information decides which amounts the lines of the section carry.
    Adv62Section(XmlStreamElement document, QString element, bool initial)
        : m_document(document), m_element(std::move(element)), m_initial(initial)
    {
    }

    void write(const QList<ContentRow>& rows)
    {
        int line = 0;
        QString category;
        PacketSums categorySums;
        PacketSums total;
        qint64 categoryCount = 0;
        qint64 totalCount = 0;
        for (const ContentRow& row : rows) {
            ++line;
            // The category is empty before the first row, so no subtotal precedes it. On a change
            // the subtotal takes the number just counted, and the packet line gets the next one.
            if (!category.isEmpty() && category != row.pkateg) {
                writeLine(line, u"ПО КАТЕГОРИИ"_s, category, categorySums, categoryCount, {});
                // The subtotal starts afresh for the next category, while the employer's total
                // keeps running.
                categorySums = {};
                categoryCount = 0;
                ++line;
            }
            writeLine(line, u"ПО ПАЧКЕ"_s, row.pkateg, row.sums, row.kol, row.fio);
            categorySums += row.sums;
            total += row.sums;
            categoryCount += row.kol;
            totalCount += row.kol;
            category = row.pkateg;
        }
        // The loop writes a subtotal only on a change of category, so the last category still
        // needs its own here.
        writeLine(++line, u"ПО КАТЕГОРИИ"_s, category, categorySums, categoryCount, {});
        writeLine(++line, u"ПО СТРАХОВАТЕЛЮ"_s, std::nullopt, total, totalCount, {});
    }

private:
    // An absent category or file name leaves its element out: subtotals have no file name, and the
    // employer's total has neither.
    void writeLine(int line, const QString& type, const std::optional<QString>& category, const PacketSums& sums,
                   qint64 count, const std::optional<QString>& fileName)
    {
        XmlStreamElement element = m_document.append(m_element);
        element.append(u"ПорядковыйНомер"_s, number(line));
        element.append(u"ТипСтрокиОсведениях"_s, type);
        if (category)
            element.append(u"КодКатегории"_s, *category);
        // Initial information states accrued and paid amounts; the other section states just the
        // additionally accrued ones.
        if (m_initial) {
            writeContributions(element, sums);
        } else {
            element.append(u"ДоначисленоНаСтраховую"_s, packetAmount(sums.strahDon));
            element.append(u"ДоначисленоНаНакопительную"_s, packetAmount(sums.nakopDon));
        }
        element.append(u"КоличествоЗЛ"_s, number(count));
        if (fileName)
            element.append(u"ИмяФайла"_s, *fileName);
    }

    XmlStreamElement m_document;
    QString m_element;
    bool m_initial;
};

} // namespace

Szv6PacketSource::Szv6PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv6FormSet& forms,
                                   LongServiceUnits units, const QDate& formationDate,
                                   std::optional<DbfTable::Bookmark> current)
    : m_packetFile(packetFile)
    , m_tables(tables)
    , m_forms(forms)
    , m_units(std::move(units))
    , m_formationDate(formationDate)
    , m_current(current)
{
}

// Must run before build and listedFiles, which look packets up by their index in m_chosen. Each
// call drops the earlier choice and contents, so indexes from a previous call no longer apply.
QList<PacketSource::Packet> Szv6PacketSource::collect(PacketChoice choice)
{
    m_employer = m_packetFile.employer();
    m_chosen.clear();
    for (const PacketRow& packet : m_tables.packets()) {
        if (isChosen(packet, choice, m_current))
            m_chosen.append(packet);
    }
    // A packet of forms needs only its forms' numbers; a large run holds a row per person.
    QSet<qint64> formPackets;
    QSet<qint64> summaryPackets;
    // Contents are linked to packets by number, so the chosen numbers are split in two sets before
    // the content table is walked once.
    for (const PacketRow& packet : std::as_const(m_chosen))
        (writesForms(packet) ? formPackets : summaryPackets).insert(packet.pachka);
    m_documents.clear();
    m_summaryRows.clear();
    // For a form packet the first callback uses just the packet and form numbers. The second tells
    // which packets are summaries, whose rows are kept whole. Rows of packets not chosen are
    // dropped.
    m_tables.forEachContent(
        [&](const ContentRow& content) {
            if (formPackets.contains(content.pachka))
                m_documents[content.pachka].push_back(content.numDoc);
            else if (summaryPackets.contains(content.pachka))
                m_summaryRows[content.pachka].append(content);
        },
        [&summaryPackets](qint64 pachka) { return summaryPackets.contains(pachka); });

    // One entry per chosen packet in the same order, so a position in this list is also the index
    // that build expects.
    QList<Packet> packets;
    for (const PacketRow& packet : std::as_const(m_chosen))
        packets.append({packet.pachka, packet.kol});
    return packets;
}

void Szv6PacketSource::build(int index, const Packet&, PacketDocument& document,
                             const std::function<void()>& documentWritten)
{
    // A packet that is neither of forms nor an inventory writes nothing and does not call
    // documentWritten.
    const PacketRow& packet = m_chosen.at(index);
    if (writesForms(packet))
        buildSzv6(packet, document, documentWritten);
    else if (packet.isAdv62())
        buildAdv62(packet, document, documentWritten);
}

QStringList Szv6PacketSource::listedFiles(int index) const
{
    const PacketRow& packet = m_chosen.at(index);
    if (!packet.isAdv62())
        return {};
    QStringList files;
    // In an inventory's content rows fio holds the described packet's file name, the same value
    // that goes into the XML as ИмяФайла.
    for (const ContentRow& row : m_summaryRows.value(packet.pachka))
        files.append(row.fio);
    return files;
}

bool Szv6PacketSource::writesForms(const PacketRow& packet) const
{
    // With an SPV-1 set the packet's own form name is not looked at: whatever was chosen is
    // written as forms.
    return m_forms.table() == FormTable::Spv || packet.doc == u"СЗВ-6-1"_s || packet.doc == u"СЗВ-6-2"_s;
}

void Szv6PacketSource::buildSzv6(const PacketRow& packet, PacketDocument& document,
                                 const std::function<void()>& documentWritten)
{
    const bool spv = m_forms.table() == FormTable::Spv;
    const QString formationDate = dateToStr(m_formationDate);
    // The head takes its document count from the packet row, not from the number of forms found
    // below.
    XmlStreamElement inventory = TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Contributions,
                                                                 packet.pachka, kSzv6Document, packet.kol,
                                                                 m_formationDate, m_employer);
    writeKind(inventory, packet.ptipSved);
    inventory.append(u"КодКатегории"_s, packet.pkateg);
    writePeriod(inventory, u"ОтчетныйПериод"_s, packet.pkvartal, packet.pperiod);
    // The corrected period is stated for corrective and cancelling SZV-6 packets. SPV-1 has none,
    // even when its kind is one of these.
    const bool corrects = !spv && (packet.ptipSved == formKind::corrective || packet.ptipSved == formKind::cancelling);
    if (corrects)
        writePeriod(inventory, u"КорректируемыйОтчетныйПериод"_s, packet.pkvartalk, packet.pperiodk);
    // A cancelling SZV-6 packet states no contributions. The head gets sums passed through
    // roundedToUnits, while the documents below write each form's sums without that call.
    if (spv || packet.ptipSved != formKind::cancelling)
        writeContributions(inventory, packet.sums.roundedToUnits());

    const EmployerDetails& employer = m_employer;
    const auto documents = m_documents.constFind(packet.pachka);
    // Without content rows the packet stays an inventory head with no documents.
    if (documents == m_documents.cend())
        return;
    for (const qint64 numDoc : *documents) {
        const Szv6Form* form = m_forms.form(numDoc);
        // The tables and the set are filled separately, so a packet may name a form the set does
        // not hold. Stopping here keeps the packet from going out one document short, and the text
        // asks the user to form the packets again.
        if (form == nullptr) {
            throw DatasetError(u"Форма %1 №%2 пачки №%3 не найдена среди сформированных.\rСформируйте пачки заново."_s
                                   .arg(spv ? u"СПВ-1"_s : u"СЗВ-6"_s)
                                   .arg(numDoc)
                                   .arg(packet.pachka));
        }
        XmlStreamElement doc = TPacketFile::AppendDocument(document.packet, kSzv6Document);
        doc.describe(TPacketFile::personSubject(form->family, form->name, form->father, form->snils));
        // The form name comes from the packet row, because a form holds only codes for it; kind,
        // category and periods below come from the form itself.
        doc.append(u"ВидФормы"_s, packet.doc);
        writeKind(doc, form->tipSved);
        doc.append(u"РегистрационныйНомер"_s, employer.regNum);
        doc.append(u"НаименованиеКраткое"_s, employer.shortName);
        TPacketFile::WriteTaxNumber(doc, employer);
        doc.append(u"КодКатегории"_s, form->kateg);
        writePeriod(doc, u"ОтчетныйПериод"_s, form->kvartal, form->period);
        if (!spv && (form->tipSved == formKind::corrective || form->tipSved == formKind::cancelling))
            writePeriod(doc, u"КорректируемыйОтчетныйПериод"_s, form->kvartalk, form->periodk);
        doc.append(u"СтраховойНомер"_s, snilsInStoredForm(form->snils));
        TPacketFile::WritePersonName(doc, form->family, form->name, form->father);
        // A cancelling form carries neither address nor contributions, for SPV-1 too. The filling
        // date and the service periods are outside this condition and are written if present.
        if (form->tipSved != formKind::cancelling) {
            if (!spv)
                TPacketFile::WriteRussianAddress(doc.append(u"АдресЗЛ"_s), m_forms.address(*form));
            writeContributions(doc, form->sums);
        }
        doc.append(u"ДатаЗаполнения"_s, formationDate);
        if (spv)
            doc.append(u"ДатаСоставленияНа"_s, dateToStr(form->dSostav));
        // Two steps of lookup: the form's number gives its periods, then a period's numDoc2, not
        // its line number, gives its preferential rows.
        for (const MainPeriod& main : m_forms.mainPeriods(form->numDoc)) {
            XmlStreamElement period = doc.append(u"СтажевыйПериод"_s);
            period.append(u"НомерСтроки"_s, number(main.nZap));
            period.append(u"ДатаНачалаПериода"_s, dateToStr(main.dBeg));
            period.append(u"ДатаКонцаПериода"_s, dateToStr(main.dEnd));
            const std::span<const PreferentialRow> rows = m_forms.preferentialRows(main.numDoc2);
            // The count is left out when there are no rows, so a zero is not written, and it
            // stands before the rows it counts.
            if (!rows.empty())
                period.append(u"КоличествоЛьготныхСоставляющих"_s, number(qint64(rows.size())));
            for (const PreferentialRow& row : rows)
                writePreferential(period, row, m_units);
        }
        // Reported once per finished document, so a caller can follow progress inside a large
        // packet.
        documentWritten();
    }
}

void Szv6PacketSource::buildAdv62(const PacketRow& packet, PacketDocument& document,
                                  const std::function<void()>& documentWritten)
{
    // The count is a fixed 1 because this packet holds a single document, however many packets
    // that document describes.
    TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Contributions, packet.pachka, kAdv62Document, 1,
                                    m_formationDate, m_employer);
    XmlStreamElement doc = TPacketFile::AppendDocument(document.packet, kAdv62Document);
    TPacketFile::WriteEmployerGroup(doc, u"Страхователь"_s, m_employer);
    writePeriod(doc, u"ОтчетныйПериод"_s, packet.pkvartal, packet.pperiod);

    QList<ContentRow> initial;
    QList<ContentRow> corrective;
    // Whatever is not initial goes to the second list, cancelling packets included: three initial,
    // one corrective and one cancelling give counts of 3 and 2. Both lists keep the order of the
    // content rows, on which the category subtotals depend.
    for (const ContentRow& row : m_summaryRows.value(packet.pachka))
        (row.ptipSved == formKind::initial ? initial : corrective).append(row);
    // Both counts are written even when zero, while a section without rows is left out below.
    doc.append(u"ЧислоИсходныхПачек"_s, number(initial.size()));
    doc.append(u"ЧислоКорректирующихПачек"_s, number(corrective.size()));
    doc.append(u"ДатаЗаполнения"_s, dateToStr(m_formationDate));
    if (!initial.isEmpty())
        Adv62Section(doc, u"СведенияОбИсходныхСведениях"_s, true).write(initial);
    if (!corrective.isEmpty())
        Adv62Section(doc, u"СведенияОкорректирующихСведениях"_s, false).write(corrective);
    documentWritten();
}

} // namespace vorn

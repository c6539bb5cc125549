#include "export2010/Szv6Forming.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Where a form falls: its group, outermost first (category, kind, territorial code, corrected
// year, corrected period, as positions in their lists), then the pass.
using GroupKey = std::array<qsizetype, 6>;
enum Level { Category, Kind, TerritorialCode, CorrectedYear, CorrectedPeriod, Pass };

// The passes over a group and the form of the packets each one makes.
const std::array<QString, 3> kPassForms = {u"СЗВ-6-1"_s, u"СЗВ-6-1"_s, u"СЗВ-6-2"_s};
const QString kSpv1Form = u"СПВ-1"_s;

// An SPV-1 form has no type of form: its passes are those of the type of service alone.
qsizetype passOf(const Szv6Form& form, FormTable table)
{
    if (table == FormTable::Spv)
        return form.tipStag == 1 || form.tipStag == 2 ? form.tipStag - 1 : -1;
    if (form.tipSzv == 1 && form.tipStag == 1)
        return 0;
    if (form.tipSzv == 1 && form.tipStag == 2)
        return 1;
    if (form.tipSzv == 2)
        return 2;
    return -1;
}

std::optional<GroupKey> groupOf(const Szv6Form& form, const ExportLists& lists, FormTable table)
{
    const GroupKey key = {lists.KategList.indexOf(form.kateg), lists.TipSvedList.indexOf(form.tipSved),
                          lists.TerUsList.indexOf(form.terUs), lists.PeriodkList.indexOf(QString::number(form.periodk)),
                          lists.KvartalkList.indexOf(QString::number(form.kvartalk)), passOf(form, table)};
    if (std::any_of(key.begin(), key.end(), [](qsizetype level) { return level < 0; }))
        return std::nullopt;
    return key;
}

// The packet being filled, and the rows it is written as when it is closed. The documents of
// every packet are kept for one bulk write at the end (contentRows()).
class OpenPacket {
public:
    OpenPacket(WorkTables& tables, const Szv6Packing& packing, const ExportLists& lists, FormTable table)
        : m_tables(tables), m_packing(packing), m_lists(lists), m_table(table), m_number(packing.startNumber)
    {
    }

    qint64 number() const { return m_number; }
    int packetRows() const { return m_packetRows; }
    const std::vector<ContentRow>& contentRows() const { return m_contentRows; }
    void reserve(std::size_t forms) { m_contentRows.reserve(forms); }

    void add(const Szv6Form& form, const GroupKey& key)
    {
        if (m_count > 0 && key != m_key)
            close();
        m_key = key;
        ContentRow row;
        row.pachka = m_number;
        row.npp = ++m_count;
        row.num = form.num;
        row.numDoc = form.numDoc;
        row.fio = form.family + u' ' + form.name + u' ' + form.father;
        m_contentRows.push_back(std::move(row));
        m_sums += form.sums;
        if (form.koef > 0)
            m_koef = form.koef;
        if (m_count >= m_packing.packetSize)
            close();
    }

    void close()
    {
        if (m_count == 0)
            return;
        PacketRow packet;
        packet.pachka = m_number;
        packet.kol = m_count;
        packet.doc = m_table == FormTable::Spv ? kSpv1Form : kPassForms[static_cast<std::size_t>(m_key[Pass])];
        packet.pperiod = m_packing.year;
        packet.pkvartal = m_packing.period;
        packet.pperiodk = m_lists.PeriodkList.at(m_key[CorrectedYear]).toInt();
        packet.pkvartalk = m_lists.KvartalkList.at(m_key[CorrectedPeriod]).toInt();
        packet.ptipSved = m_lists.TipSvedList.at(m_key[Kind]);
        packet.pkateg = m_lists.KategList.at(m_key[Category]);
        packet.pterUs = m_lists.TerUsList.at(m_key[TerritorialCode]);
        packet.pkoef = m_koef;
        packet.sums = m_sums;
        m_tables.appendPacket(packet);
        ++m_packetRows;
        ++m_number;
        m_count = 0;
        m_koef = 0;
        m_sums = {};
    }

private:
    WorkTables& m_tables;
    const Szv6Packing& m_packing;
    const ExportLists& m_lists;
    FormTable m_table;
    qint64 m_number;
    GroupKey m_key{};
    int m_count = 0;
    double m_koef = 0;
    PacketSums m_sums;
    int m_packetRows = 0;
    std::vector<ContentRow> m_contentRows;
};

int fillWorkTables(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing,
                   WorkTables& tables, const PacketFileNames& fileNameOf, const std::function<void()>& formTaken)
{
    tables.clear();
    // SPV-1 packets go without an inventory.
    const bool inventory = forms.table() == FormTable::Szv6;
    const bool adv62First = inventory && packing.adv62First;
    PacketRow adv62;
    adv62.doc = kAdv62Form;
    adv62.pperiod = packing.year;
    adv62.pkvartal = packing.period;
    qint64 first = packing.startNumber;
    int rows = 0;
    DbfTable::Bookmark adv62Row = 0;
    if (adv62First) {
        adv62.pachka = first++;
        adv62Row = tables.appendPacket(adv62);
        ++rows;
    }

    // The forms in group order; a stable sort keeps the set's order within a group and pass.
    struct Placed {
        GroupKey key;
        const Szv6Form* form;
    };
    std::vector<Placed> placed;
    placed.reserve(forms.forms().size());
    for (const Szv6Form& form : forms.forms()) {
        if (const std::optional<GroupKey> key = groupOf(form, lists, forms.table()))
            placed.push_back({*key, &form});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.key < b.key; });

    Szv6Packing numbered = packing;
    numbered.startNumber = first;
    OpenPacket packet(tables, numbered, lists, forms.table());
    packet.reserve(placed.size());
    for (const Placed& p : placed) {
        packet.add(*p.form, p.key);
        if (formTaken)
            formTaken();
    }
    packet.close();
    tables.appendContents(packet.contentRows());
    rows += packet.packetRows();
    if (!inventory)
        return rows;

    QList<PacketRow> described;
    for (const PacketRow& row : tables.packets()) {
        if (!row.isAdv62())
            described.append(row);
    }
    const qint64 adv62Number = adv62First ? packing.startNumber : packet.number();
    const int count = describePackets(tables, adv62Number, described, fileNameOf);
    if (count > 0) {
        if (adv62First) {
            tables.setDocumentCount(adv62Row, count);
        } else {
            adv62.pachka = adv62Number;
            adv62.kol = count;
            tables.appendPacket(adv62);
            ++rows;
        }
    }
    return rows;
}

} // namespace

int formSzv6Packets(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing,
                    WorkTables& tables, const PacketFileNames& fileNameOf, const std::function<void()>& formTaken)
{
    int rows = 0;
    tables.batch([&] { rows = fillWorkTables(forms, lists, packing, tables, fileNameOf, formTaken); });
    return rows;
}

} // namespace vorn

/*
 * Sorts forms into groups, cuts the groups into packets and writes the packets to the work tables.
 * The constructor works out a key for each form and hands both to the cutter. The check for
 * persons named twice and the writing then run over that same cutter and build rows with the same
 * method, so the check sees the packets that would be written. For SZV-6 an inventory row is added
 * before or after the packets.
 */
#include "export2010/Szv6Forming.h"

#include "forms/FormKinds.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using GroupKey = Szv6Forming::GroupKey;
// Positions in GroupKey, outermost group first. The initialiser in groupOf must keep this order,
// since packetRowOf reads the key back through these names.
enum Level { Category, Kind, TerritorialCode, CorrectedYear, CorrectedPeriod, Pass };

// The passes over a group and the form of the packets each one makes.
const std::array<QString, 3> kPassForms = {u"СЗВ-6-1"_s, u"СЗВ-6-1"_s, u"СЗВ-6-2"_s};
const QString kSpv1Form = u"СПВ-1"_s;

// An SPV-1 form has no type of form: its passes are those of the type of service alone.
qsizetype passOf(const Szv6Form& form, FormTable table)
{
    // Service type 1 gives pass 0 and type 2 gives pass 1; another value gives -1, which keeps the
    // form out of the packets.
    if (table == FormTable::Spv)
        return form.tipStag == 1 || form.tipStag == 2 ? form.tipStag - 1 : -1;
    if (form.tipSzv == 1 && form.tipStag == 1)
        return 0;
    if (form.tipSzv == 1 && form.tipStag == 2)
        return 1;
    // Form type 2 goes to the third pass whatever its type of service.
    if (form.tipSzv == 2)
        return 2;
    return -1;
}

std::optional<GroupKey> groupOf(const Szv6Form& form, const ExportLists& lists, FormTable table)
{
    // The corrected year and period are looked up as text, so a form without a correction is
    // searched for as "0" and needs that entry in both lists.
    const GroupKey key = {lists.KategList.indexOf(form.kateg), lists.TipSvedList.indexOf(form.tipSved),
                          lists.TerUsList.indexOf(form.terUs), lists.PeriodkList.indexOf(QString::number(form.periodk)),
                          lists.KvartalkList.indexOf(QString::number(form.kvartalk)), passOf(form, table)};
    // indexOf gives -1 for a value not in its list, and one such level is enough to leave the form
    // without a group.
    if (std::any_of(key.begin(), key.end(), [](qsizetype level) { return level < 0; }))
        return std::nullopt;
    return key;
}

// The period a packet's documents state: the corrected one of a correction, else the export's.
QString statedPeriodText(const PacketRow& packet)
{
    const bool corrected = packet.pperiodk != 0;
    const int year = corrected ? packet.pperiodk : packet.pperiod;
    const int period = corrected ? packet.pkvartalk : packet.pkvartal;
    // When there is no wording for the period, the bare numbers are shown: period 3 of 2010
    // becomes "3 2010".
    return reportingPeriodText(year, period).value_or(u"%1 %2"_s.arg(period).arg(year));
}

QString personLine(const PersonTwiceInPacket& twice)
{
    const PacketRow& packet = twice.packet;
    return personTwiceLine(*twice.form, packet.doc + u' ' + packet.ptipSved + u" за "_s + statedPeriodText(packet));
}

} // namespace

Szv6Forming::Szv6Forming(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing)
    : m_forms(forms), m_lists(lists), m_packing(packing)
{
    // Forms are added in the order of the set, which is the order they keep within a packet. One
    // without a group is still passed on, with an empty key.
    m_cutter.reserve(forms.forms().size());
    for (const Szv6Form& form : forms.forms())
        m_cutter.add(groupOf(form, lists, forms.table()), form);
}

// A packet row takes its group's values and its forms' sums and last coefficient above 0.
PacketRow Szv6Forming::packetRowOf(const GroupKey& key, std::span<const Szv6Form* const> forms) const
{
    PacketRow packet;
    // Passes 0 and 1 share the name "СЗВ-6-1" and differ by type of service, so the pass can index
    // the names directly.
    packet.doc = m_forms.table() == FormTable::Spv ? kSpv1Form : kPassForms[static_cast<std::size_t>(key[Pass])];
    packet.pperiod = m_packing.year;
    packet.pkvartal = m_packing.period;
    // The key's positions are turned back into values. They are valid because groupOf lets no
    // negative level through, and the lists must not change after the constructor has run.
    packet.pperiodk = m_lists.PeriodkList.at(key[CorrectedYear]).toInt();
    packet.pkvartalk = m_lists.KvartalkList.at(key[CorrectedPeriod]).toInt();
    packet.ptipSved = m_lists.TipSvedList.at(key[Kind]);
    packet.pkateg = m_lists.KategList.at(key[Category]);
    packet.pterUs = m_lists.TerUsList.at(key[TerritorialCode]);
    for (const Szv6Form* form : forms) {
        packet.sums += form->sums;
        // Zeros do not overwrite: coefficients 1.5, 0 give 1.5, while 1.5, 1.2 give 1.2.
        if (form->koef > 0)
            packet.pkoef = form->koef;
    }
    return packet;
}

std::vector<PersonTwiceInPacket> Szv6Forming::personsTwice()
{
    std::vector<PersonTwiceInPacket> twice;
    m_cutter.eachPersonTwice(m_packing.packetSize, personKeyOf,
                             [&](const GroupKey& key, std::span<const Szv6Form* const> packet, const Szv6Form& form) {
                                 // The pointer refers to a form of the set, so the result must not
                                 // be used after the set is gone.
                                 twice.push_back({&form, packetRowOf(key, packet)});
                             });
    return twice;
}

int Szv6Forming::write(WorkTables& tables, const PacketFileNames& fileNameOf, const std::function<void()>& formTaken)
{
    int rows = 0;
    tables.batch([&] { rows = fillWorkTables(tables, fileNameOf, formTaken); });
    return rows;
}

int Szv6Forming::fillWorkTables(WorkTables& tables, const PacketFileNames& fileNameOf,
                                const std::function<void()>& formTaken)
{
    tables.clear();
    // SPV-1 packets go without an inventory.
    const bool inventory = m_forms.table() == FormTable::Szv6;
    // The setting counts only where there is an inventory, so SPV-1 numbering starts at
    // startNumber regardless.
    const bool adv62First = inventory && m_packing.adv62First;
    PacketRow adv62;
    adv62.doc = kAdv62Form;
    adv62.pperiod = m_packing.year;
    adv62.pkvartal = m_packing.period;
    qint64 first = m_packing.startNumber;
    int rows = 0;
    DbfTable::Bookmark adv62Row = 0;
    // The inventory's row is placed now to take the first number, with its document count still
    // unknown; the bookmark lets the count be set later. With start number 5 the inventory is 5
    // and the first packet 6.
    if (adv62First) {
        adv62.pachka = first++;
        adv62Row = tables.appendPacket(adv62);
        ++rows;
    }

    // Returns the first number left free: three packets from 5 take 5 to 7 and give 8, which an
    // inventory placed last receives.
    const qint64 next = m_cutter.cut(
        {first, m_packing.packetSize}, tables,
        [&](const GroupKey& key, std::span<const Szv6Form* const> packet) {
            ++rows;
            return packetRowOf(key, packet);
        },
        [](const GroupKey&, const Szv6Form& form) {
            return personContentRow(form);
        },
        formTaken);
    if (!inventory)
        return rows;

    QList<PacketRow> described;
    // The rows are read back from the tables because they carry their numbers there. An inventory
    // row placed first is skipped, as it must not describe itself.
    for (const PacketRow& row : tables.packets()) {
        if (!row.isAdv62())
            described.append(row);
    }
    const qint64 adv62Number = adv62First ? m_packing.startNumber : next;
    const int count = describePackets(tables, adv62Number, described, fileNameOf);
    if (count > 0) {
        if (adv62First) {
            tables.setDocumentCount(adv62Row, count);
        } else {
            // An inventory placed last gets its row here, and just when at least one packet was
            // described, so its count is known from the start.
            adv62.pachka = adv62Number;
            adv62.kol = count;
            tables.appendPacket(adv62);
            ++rows;
        }
    }
    return rows;
}

int formSzv6Packets(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing,
                    WorkTables& tables, const PacketFileNames& fileNameOf, const std::function<void()>& formTaken)
{
    return Szv6Forming(forms, lists, packing).write(tables, fileNameOf, formTaken);
}

QString personsTwiceMessage(const std::vector<PersonTwiceInPacket>& persons)
{
    QStringList lines;
    for (const PersonTwiceInPacket& person : persons)
        lines << personLine(person);
    return personsTwiceInPacketMessage(lines);
}

} // namespace vorn

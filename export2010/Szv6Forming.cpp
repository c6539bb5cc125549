#include "export2010/Szv6Forming.h"

#include "export2010/PacketCutting.h"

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

// A packet row takes its group's values and its forms' sums and last coefficient above 0.
PacketRow packetRowOf(const GroupKey& key, std::span<const Szv6Form* const> forms, const Szv6Packing& packing,
                      const ExportLists& lists, FormTable table)
{
    PacketRow packet;
    packet.doc = table == FormTable::Spv ? kSpv1Form : kPassForms[static_cast<std::size_t>(key[Pass])];
    packet.pperiod = packing.year;
    packet.pkvartal = packing.period;
    packet.pperiodk = lists.PeriodkList.at(key[CorrectedYear]).toInt();
    packet.pkvartalk = lists.KvartalkList.at(key[CorrectedPeriod]).toInt();
    packet.ptipSved = lists.TipSvedList.at(key[Kind]);
    packet.pkateg = lists.KategList.at(key[Category]);
    packet.pterUs = lists.TerUsList.at(key[TerritorialCode]);
    for (const Szv6Form* form : forms) {
        packet.sums += form->sums;
        if (form->koef > 0)
            packet.pkoef = form->koef;
    }
    return packet;
}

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

    PacketCutter<GroupKey, Szv6Form> cutter;
    cutter.reserve(forms.forms().size());
    for (const Szv6Form& form : forms.forms())
        cutter.add(groupOf(form, lists, forms.table()), form);
    const FormTable table = forms.table();
    const qint64 next = cutter.cut(
        {first, packing.packetSize}, tables,
        [&](const GroupKey& key, std::span<const Szv6Form* const> packet) {
            ++rows;
            return packetRowOf(key, packet, packing, lists, table);
        },
        [](const GroupKey&, const Szv6Form& form) {
            return personContentRow(form);
        },
        formTaken);
    if (!inventory)
        return rows;

    QList<PacketRow> described;
    for (const PacketRow& row : tables.packets()) {
        if (!row.isAdv62())
            described.append(row);
    }
    const qint64 adv62Number = adv62First ? packing.startNumber : next;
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

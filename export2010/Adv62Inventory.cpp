/*
 * Makes an ADV-6-2 inventory describe a chosen set of packets anew. rebuildAdv62 picks the
 * packets, clears the old contents and settles the inventory's number; describePackets then writes
 * the content rows, and their count goes into the packet row. The choice is made before the first
 * change, so an empty one leaves the tables as they were.
 */
#include "export2010/Adv62Inventory.h"

#include <algorithm>

namespace vorn {
namespace {

// ADV-6-2 rows are passed over whatever the choice, so an inventory cannot come to describe
// itself.
QList<PacketRow> chosenPackets(const QList<PacketRow>& packets, const Adv62Rebuild& rebuild)
{
    QList<PacketRow> chosen;
    for (const PacketRow& packet : packets) {
        if (!packet.isAdv62() && isChosen(packet, rebuild.choice, rebuild.current))
            chosen.append(packet);
    }
    return chosen;
}

} // namespace

PacketFileNames packetFileNames(const TPacketFile& packetFile, const QString& yearText)
{
    // namesFor runs once; the lambda keeps its result and supplies just the packet number on each
    // call.
    return [names = packetFile.namesFor(yearText)](qint64 pachka) { return names({}, pachka).fileName; };
}

int describePackets(WorkTables& tables, qint64 adv62Number, const QList<PacketRow>& described,
                    const PacketFileNames& fileNameOf)
{
    int npp = 0;
    for (const PacketRow& packet : described) {
        ContentRow row;
        row.pachka = adv62Number;
        row.npp = ++npp;
        row.kol = packet.kol;
        row.pperiod = packet.pperiod;
        row.pkvartal = packet.pkvartal;
        row.ptipSved = packet.ptipSved;
        row.pkateg = packet.pkateg;
        row.sums = packet.sums.roundedToUnits();
        row.fio = fileNameOf(packet.pachka);
        tables.appendContent(row);
    }
    return npp;
}

bool rebuildAdv62(WorkTables& tables, const Adv62Rebuild& rebuild, const PacketFileNames& fileNameOf)
{
    const QList<PacketRow> packets = tables.packets();
    const QList<PacketRow> chosen = chosenPackets(packets, rebuild);
    if (chosen.isEmpty())
        return false;

    std::optional<PacketRow> kept;
    // Content rows count as well as packet rows: with packets up to 7 and a content row numbered
    // 9, a new inventory gets 10. Empty tables give 1.
    qint64 highest = 0;
    for (const ContentRow& content : tables.contents())
        highest = std::max(highest, content.pachka);
    for (const PacketRow& packet : packets) {
        highest = std::max(highest, packet.pachka);
        if (!packet.isAdv62())
            continue;
        kept = packet;
        // The packet row before the documents it leads to; a row that stays first keeps them
        // in view while they are made anew.
        if (!rebuild.adv62First)
            tables.removePacket(packet.row);
        tables.removeContents(packet.pachka);
    }
    const qint64 number = kept ? kept->pachka : highest + 1;
    const int count = describePackets(tables, number, chosen, fileNameOf);
    // No packet row was removed in this mode, so the bookmark in kept->row still leads to the
    // inventory's row.
    if (rebuild.adv62First && kept) {
        tables.setDocumentCount(kept->row, count);
    } else {
        PacketRow adv62;
        adv62.pachka = number;
        adv62.kol = count;
        adv62.doc = kAdv62Form;
        adv62.pperiod = rebuild.year;
        adv62.pkvartal = rebuild.period;
        tables.appendPacket(adv62);
    }
    return true;
}

} // namespace vorn

#pragma once

#include "export2010/PacketFile.h"
#include "export2010/WorkTables.h"

#include <functional>
#include <optional>

namespace vorn {

// The bare file name of a packet by its number, for the year of the export.
using PacketFileNames = std::function<QString(qint64 pachka)>;
// The names as the packet file gives them now (see TPacketFile::namesFor).
PacketFileNames packetFileNames(const TPacketFile& packetFile, const QString& yearText);

// Gives the ADV-6-2 packet `adv62Number` one row in vygr_s.dbf per described packet, in the
// order given, numbered from 1: a copy of the packet's row with its sums rounded to whole
// units and its file name. Returns how many rows were made.
int describePackets(WorkTables& tables, qint64 adv62Number, const QList<PacketRow>& described,
                    const PacketFileNames& fileNameOf);

// "Переформировать АДВ-6-2": which packets the new inventory describes and where its row goes.
struct Adv62Rebuild {
    PacketChoice choice = PacketChoice::None;
    std::optional<DbfTable::Bookmark> current; // the packet row under the grid's cursor
    bool adv62First = false;                   // [Memory] Adv62_first
    int year = 0;                              // of a new ADV-6-2 row
    int period = 0;
};

// Makes the ADV-6-2 packet describe the chosen SZV-6 packets anew. With adv62First the ADV-6-2
// row stays where it is; otherwise it is made again at the end of vygr_p.dbf, keeping its
// number. Work tables without an ADV-6-2 row give it a number after every one they hold.
// False, and nothing changed, when the choice takes no SZV-6 packet.
bool rebuildAdv62(WorkTables& tables, const Adv62Rebuild& rebuild, const PacketFileNames& fileNameOf);

} // namespace vorn

#pragma once

#include "export2010/Adv62Inventory.h"
#include "export2010/ExportLists.h"
#include "export2010/PacketCutting.h"
#include "export2010/Szv6FormSet.h"

#include <array>
#include <functional>
#include <vector>

namespace vorn {

// How the packets of a forming are numbered and cut.
struct Szv6Packing {
    int year = 0;   // of the export, written into every packet row
    int period = 0;
    qint64 startNumber = 1;
    int packetSize = 200;
    bool adv62First = false; // [Memory] Adv62_first: the inventory ADV-6-2 takes the first number
};

// A person whom two or more documents of one packet would name: his first document there (in
// the form set, valid while it is kept) and the packet as its row would describe it (not yet
// numbered).
struct PersonTwiceInPacket {
    const Szv6Form* form = nullptr;
    PacketRow packet;
};

// The packets of the forms, cut once, seen before they are written and then written.
//
// Forms are grouped by category, kind of information, territorial code, corrected year and
// corrected period, each in the order of its list, and within a group split into the packets
// "СЗВ-6-1" of the type of service 1, those of type 2, then "СЗВ-6-2"; within a packet they
// keep the order of the form set. SPV-1 forms have no corrected period and make the packets
// "СПВ-1" of the type of service 1, then those of type 2, without an inventory, whatever
// adv62First says. A form whose values are not in the lists, or whose type
// fits none of the three, goes into no packet. Packets hold at most packetSize forms and are
// numbered without gaps from the start number.
class Szv6Forming {
public:
    // The forms and lists must outlive it.
    Szv6Forming(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing);

    // The fund takes one document of a person in a packet: the persons two documents of one
    // packet would name (the insurance number compared by its digits, a person without one by
    // his row), packet by packet in number order, each once a packet. Empty when the packets
    // can go.
    std::vector<PersonTwiceInPacket> personsTwice();

    // "Сформировать пачки": empties the work tables and fills them with the packets, then, for
    // SZV-6 forms, with the inventory ADV-6-2 that describes them. formTaken is called after
    // each form placed. Returns the number of packet rows made.
    int write(WorkTables& tables, const PacketFileNames& fileNameOf, const std::function<void()>& formTaken = {});

    // Where a form falls: its group, outermost first (category, kind, territorial code,
    // corrected year, corrected period, as positions in their lists), then the pass.
    using GroupKey = std::array<qsizetype, 6>;

private:
    PacketRow packetRowOf(const GroupKey& key, std::span<const Szv6Form* const> forms) const;
    int fillWorkTables(WorkTables& tables, const PacketFileNames& fileNameOf, const std::function<void()>& formTaken);

    const Szv6FormSet& m_forms;
    const ExportLists& m_lists;
    Szv6Packing m_packing;
    PacketCutter<GroupKey, Szv6Form> m_cutter;
};

// Forms the packets of the forms as Szv6Forming::write does, unseen.
int formSzv6Packets(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing,
                    WorkTables& tables, const PacketFileNames& fileNameOf,
                    const std::function<void()>& formTaken = {});

// The message that refuses a forming whose packets would name persons twice: each person with
// his number and the packet's form, kind and the period its documents state, the first few of
// them and the rest counted, as a message box does not scroll.
QString personsTwiceMessage(const std::vector<PersonTwiceInPacket>& persons);

} // namespace vorn

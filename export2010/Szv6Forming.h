#pragma once

#include "export2010/Adv62Inventory.h"
#include "export2010/ExportLists.h"
#include "export2010/Szv6FormSet.h"

#include <functional>

namespace vorn {

// How the packets of a forming are numbered and cut.
struct Szv6Packing {
    int year = 0;   // of the export, written into every packet row
    int period = 0;
    qint64 startNumber = 1;
    int packetSize = 200;
    bool adv62First = false; // [Memory] Adv62_first: the inventory ADV-6-2 takes the first number
};

// "Сформировать пачки": empties the work tables and fills them with the packets of the forms,
// then, for SZV-6 forms, with the inventory ADV-6-2 that describes them.
//
// Forms are grouped by category, kind of information, territorial code, corrected year and
// corrected period, each in the order of its list, and within a group split into the packets
// "СЗВ-6-1" of the type of service 1, those of type 2, then "СЗВ-6-2"; within a packet they
// keep the order of the form set. SPV-1 forms have no corrected period and make the packets
// "СПВ-1" of the type of service 1, then those of type 2, without an inventory, whatever
// adv62First says. A form whose values are not in the lists, or whose type
// fits none of the three, goes into no packet. Packets hold at most packetSize forms and are
// numbered without gaps from the start number. formTaken is called after each form placed.
// Returns the number of packet rows made.
int formSzv6Packets(const Szv6FormSet& forms, const ExportLists& lists, const Szv6Packing& packing,
                    WorkTables& tables, const PacketFileNames& fileNameOf,
                    const std::function<void()>& formTaken = {});

} // namespace vorn

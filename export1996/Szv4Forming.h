#pragma once

#include "export1996/Szv4FormSet.h"
#include "export1996/Export1996Lists.h"
#include "export1996/Szv4Standing.h"
#include "export2010/WorkTables.h"

#include <functional>
#include <vector>

namespace vorn {

// How the packets of an SZV-4 forming are numbered and cut.
struct Szv4Packing {
    int year = 0; // the settlement year, written into every packet row
    qint64 startNumber = 1;
    int packetSize = 200;
};

// "Выгрузить": empties the work tables and fills them with the packets of the forms.
//
// The packets "СЗВ-4-1" come first, grouped by kind of information, correction, category,
// additional tariff and territorial code, each in the order of its list, and within a group
// the forms of the type of service 1, then those of type 2, in separate packets; then the
// packets "СЗВ-4-2", grouped by kind, correction, category and additional tariff. Within a
// packet the forms keep the order of the form set. A form whose codes are not in the lists,
// or whose types fit neither form, goes into no packet. Packets hold at most packetSize forms
// and are numbered without gaps from the start number. formTaken is called after each form
// placed. Returns the number of packets made.
int formSzv4Packets(const Szv4FormSet& forms, const Export1996Lists& lists, const Szv4Packing& packing,
                    WorkTables& tables, const std::function<void()>& formTaken = {});

// The forms that one run of the set cannot send, for the message that refuses it; empty when
// it can go. Of the set's forms that go into a packet, as the year's standing knows them: two
// forms of one person in one group of kind, correction, category and additional tariff, which
// would share a packet or go twice; and a correction beside another correction of the person's
// year and kind of information, as the fund would keep whichever of them came last.
std::vector<const Szv4YearForm*> formsSentTwice(const Szv4FormSet& forms, const Export1996Lists& lists,
                                                const Szv4Standing& year);

// The corrections of the year within the selection's category and additional tariff, which
// full packets leave out.
std::vector<const Szv4YearForm*> correctionsLeftOut(const Szv4Standing& year, const Szv4Selection& selection);

} // namespace vorn

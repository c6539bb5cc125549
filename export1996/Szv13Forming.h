#pragma once

#include "export1996/Export1996Lists.h"
#include "export1996/Szv13FormSet.h"
#include "export2010/WorkTables.h"

#include <QString>
#include <functional>
#include <optional>

namespace vorn {

// How the packets of an SZV-1 or SZV-3 forming are numbered and cut.
struct Szv13Packing {
    int year = 0;    // of the export, written into every packet row
    int quarter = 0;
    qint64 startNumber = 1;
    int packetSize = 200;
};

// "Выгрузить": empties the work tables and fills them with the packets "СЗВ-1" or "СЗВ-3" of
// the forms, grouped by kind of information, category, (SZV-3) additional tariff and
// territorial code, each in the order of its list, and within a group the forms of the type of
// service 1, then those of type 2, in separate packets. Within a packet the forms keep the
// order of the form set. A form whose codes are not in the lists, or whose type of service is
// neither 1 nor 2, goes into no packet. Packets hold at most packetSize forms and are numbered
// without gaps from the start number; a packet's sums are those of its forms' contributions,
// earnings and earnings under sick leave. formTaken is called after each form placed. Returns
// the number of packets made.
int formSzv13Packets(const Szv13FormSet& forms, const Export1996Lists& lists, const Szv13Packing& packing,
                     WorkTables& tables, const std::function<void()>& formTaken = {});

// The message that refuses a forming whose packets would name one person twice (his insurance
// number compared by its digits, a person without one by his row): two forms of one quarter and
// kind would give the fund two answers. Nothing when the packets can go.
std::optional<QString> personsTwiceInSzv13Packets(const Szv13FormSet& forms, const Export1996Lists& lists,
                                                  const Szv13Packing& packing);

} // namespace vorn

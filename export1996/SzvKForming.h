#pragma once

#include "export1996/Export1996Lists.h"
#include "export1996/SzvKRecords.h"
#include "export2010/PacketCutting.h"
#include "export2010/WorkTables.h"

#include <QStringList>
#include <functional>

namespace vorn {

// "Выгрузить": empties the work tables and fills them with the packets "СЗВ-К" of the
// records, grouped by kind of information and territorial code, each in the order of its
// list, the records keeping the order of the set within a group. A record whose codes are not
// in the lists goes into no packet. recordTaken is called after each record placed. Returns
// the number of packets made.
int formSzvKPackets(const SzvKRecords& records, const Export1996Lists& lists, const PacketCutting& cutting,
                    WorkTables& tables, const std::function<void()>& recordTaken = {});

// The organisations of the packeted records that have no main period, one line each with the
// person: their document would lack the service tree the fund's format requires.
QStringList organisationsWithoutPeriods(const SzvKRecords& records, const Export1996Lists& lists);

} // namespace vorn

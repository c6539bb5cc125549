#pragma once

// The two clicks of the SZV-6 export over a PacketBase, as the benchmarks run them:
// "Сформировать пачки" (the forms of a quarter read and grouped into packets in the work
// tables) and "Запись пачек в файлы" (every packet with its ADV-6-2 inventory written).
#include "bench/BenchPackets.h"
#include "export2010/Szv6Forming.h"
#include "export2010/Szv6Packets.h"

#include <QDate>

namespace vorn::bench {

inline Szv6Selection szv6Quarter(int year, int quarter)
{
    Szv6Selection selection;
    selection.year = year;
    selection.period = quarter;
    return selection;
}

// Forms the quarter's packets; the forms are kept for the write.
inline Szv6FormSet formSzv6Quarter(PacketBase& base, int year, int quarter)
{
    Szv6FormSet forms = Szv6FormSet::read(base.base, szv6Quarter(year, quarter));
    WorkTables tables(base.base);
    formSzv6Packets(forms, ExportLists::read(base.base), {year, quarter, 1, 200, false}, tables,
                    packetFileNames(base.packetFile, QString::number(year)));
    return forms;
}

// Writes every packet of the last forming into the folder; returns the packets written.
inline int writeSzv6Packets(PacketBase& base, const Szv6FormSet& forms, int year, const QString& folder,
                            PacketRunView& view)
{
    base.dialogs.folder = folder;
    WorkTables tables(base.base);
    Szv6PacketSource source(base.packetFile, tables, forms, readLongServiceUnits(base.base),
                            QDate(year, 4, 15), std::nullopt);
    PacketRun run;
    run.yearText = QString::number(year);
    return static_cast<int>(base.packetFile.WritePackets(source, view, run).written.size());
}

} // namespace vorn::bench

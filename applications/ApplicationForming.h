#pragma once

#include "applications/ApplicationExport.h"

#include <QList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace vorn {

class WorkTables;

// Which documents "Выгрузить" selects and in which order.
struct ApplicationSelection {
    bool onlyMarked = false;
    int order = 0; // the sort choice
    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> departments;
};

// The selection statement of a kind over the columns asked for, with its values.
struct SelectionStatement {
    QString text;
    QVariantList params;
};
SelectionStatement selectionStatement(const ApplicationExport& kind, const QString& columns,
                                      const ApplicationSelection& selection);

// How the packets of a forming are numbered and cut.
struct ApplicationPacking {
    qint64 startNumber = 1;
    int packetSize = 200; // not used when each register makes a packet
};

// "Выгрузить": empties the work tables and fills them with the selected documents in packets
// numbered without gaps from the start number, every packet but the last holding packetSize
// of them; DSV-3 registers make one packet each, in the order of their numbers. documentTaken
// is called after each document placed. Returns the number of packets. Throws DatasetError
// when the selection cannot be read and DbfError when the work tables cannot be written.
int formApplicationPackets(const ApplicationExport& kind, const QString& baseFolder,
                           const ApplicationSelection& selection, const ApplicationPacking& packing,
                           WorkTables& tables, const std::function<void()>& documentTaken = {});

} // namespace vorn

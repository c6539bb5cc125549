/*
 * Selects a form's documents and places them in the work tables as numbered packets.
 * selectionStatement builds the ordered query with its values; formApplicationPackets runs it over
 * keys and names alone, gathers all rows in memory, then lets the cutter group them and write
 * packets and contents. The tables are emptied before the query runs and filled only after its
 * last row.
 */
#include "applications/ApplicationForming.h"

#include "export2010/PacketCutting.h"
#include "export2010/WorkTables.h"
#include "platform/sql/SqlConnection.h"

#include <QStringList>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A document as the forming places it.
struct SelectedDocument {
    // Stays 0 for the other forms, which puts their documents into one group cut by size alone.
    qint64 register_ = 0; // DSV-3: its register, which is its packet's group
    ContentRow content;
};

} // namespace

// An absent and an empty department list both mean no restriction. A sort choice outside the list
// falls back on the first order; orders itself must not be empty, since constFirst is evaluated on
// each call.
SelectionStatement selectionStatement(const ApplicationExport& kind, const QString& columns,
                                      const ApplicationSelection& selection)
{
    SelectionStatement statement;
    QStringList conditions;
    // kind.departments is tested too, because ank.otdel cannot be named for a form whose tables
    // lack anket.
    if (kind.departments && selection.departments && !selection.departments->isEmpty())
        conditions << u"ank.otdel IN "_s + sqlInList(*selection.departments, statement.params);
    if (selection.onlyMarked)
        conditions << kind.markedCondition;
    statement.text = kind.select(columns, conditions);
    const QString& order = kind.orders.value(selection.order, kind.orders.constFirst());
    statement.text += u" ORDER BY "_s + order;
    return statement;
}

int formApplicationPackets(const ApplicationExport& kind, const QString& baseFolder,
                           const ApplicationSelection& selection, const ApplicationPacking& packing,
                           WorkTables& tables, const std::function<void()>& documentTaken)
{
    // The forming needs the keys and names alone: the documents' other fields are read when
    // their packets are written.
    const bool hasPerson = !kind.personKey.isEmpty();
    const bool hasDocument = !kind.documentKey.isEmpty();
    QStringList columns;
    if (hasPerson)
        columns << kind.personKey;
    if (hasDocument)
        columns << kind.documentKey;
    columns << kind.nameColumns;
    const SelectionStatement statement = selectionStatement(kind, columns.join(u", "_s), selection);

    // A selection that fails leaves no packets of an earlier one behind.
    tables.clear();
    std::vector<SelectedDocument> documents;
    SqlConnection(baseFolder).forEachRow(statement.text, statement.params, [&](const SqlRow& row) {
        // Follows the sequence in which the columns were listed above: for ADV-2 the keys are 0
        // and 1 and the names 2 to 4, for ADV-8 the key is 0 and the names 1 to 3.
        int column = 0;
        SelectedDocument& document = documents.emplace_back();
        if (hasPerson)
            document.content.num = row.integer(column++);
        if (hasDocument)
            document.content.numDoc = row.integer(column++);
        const QString family = row.text(column++);
        const QString name = row.text(column++);
        const QString father = row.text(column);
        document.content.fio = family + u' ' + name + u' ' + father;
        if (kind.packetPerRegister)
            document.register_ = document.content.numDoc;
    });

    PacketCutter<qint64, SelectedDocument> cutter;
    cutter.reserve(documents.size());
    for (const SelectedDocument& document : documents)
        cutter.add(document.register_, document);
    // The largest int keeps a register whole. Otherwise 450 documents with size 200 and start
    // number 10 make packets 10, 11 and 12 of 200, 200 and 50.
    const int packetSize = kind.packetPerRegister ? std::numeric_limits<int>::max() : packing.packetSize;
    int packets = 0;
    tables.batch([&] {
        cutter.cut(
            {packing.startNumber, packetSize}, tables,
            [&](const qint64& group, std::span<const SelectedDocument* const>) {
                // Called once for each packet, which makes this the count returned.
                ++packets;
                PacketRow packet;
                packet.doc = kind.doc;
                if (kind.packetPerRegister)
                    packet.numDoc = group;
                return packet;
            },
            [](const qint64&, const SelectedDocument& document) { return document.content; }, documentTaken);
    });
    return packets;
}

} // namespace vorn

/*
 * Cuts the SZV-K records into packets by kind of information and territorial code, and lists
 * organisations that have no main periods. Both tasks place a record with the same groupOf, so the
 * list covers just the records whose codes are known. The cutter gathers all records first, then
 * calls back for each packet row and content row.
 */
#include "export1996/SzvKForming.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Where a record falls: its kind and territorial code as positions in their lists.
using GroupKey = std::array<qsizetype, 2>;

std::optional<GroupKey> groupOf(const SzvKRecord& record, const Export1996Lists& lists)
{
    // A code missing from its list gives -1, and one such code is enough to leave the record
    // without a group.
    const GroupKey key{lists.TipSvedList.indexOf(record.tipSved), lists.TerUsList.indexOf(record.terUs)};
    if (key[0] < 0 || key[1] < 0)
        return std::nullopt;
    return key;
}

// A packet row takes the codes of its last record and the last coefficient above 0.
PacketRow packetRowOf(std::span<const SzvKRecord* const> records)
{
    PacketRow packet;
    packet.doc = u"СЗВ-К"_s;
    // Needs at least one record, as back() on an empty span is undefined.
    packet.ptipSved = records.back()->tipSved;
    packet.pterUs = records.back()->terUs;
    for (const SzvKRecord* record : records) {
        // Coefficients 1.5, 2 and 0 in this order give 2: the zero does not wipe out the value
        // found before it.
        if (record->koef > 0)
            packet.pkoef = record->koef;
    }
    return packet;
}

ContentRow contentRowOf(const SzvKRecord& record)
{
    ContentRow row = personContentRow(record);
    // The name column also shows the codes, as in "name:ИСХД,code"; the comma stays when the
    // territorial code is empty.
    row.fio += u':' + record.tipSved + u',' + record.terUs;
    return row;
}

} // namespace

int formSzvKPackets(const SzvKRecords& records, const Export1996Lists& lists, const PacketCutting& cutting,
                    WorkTables& tables, const std::function<void()>& recordTaken)
{
    int packets = 0;
    tables.batch([&] {
        // The old rows go before any packet is cut, so a run with no records leaves the tables
        // empty.
        tables.clear();
        PacketCutter<GroupKey, SzvKRecord> cutter;
        cutter.reserve(records.records().size());
        for (const SzvKRecord& record : records.records())
            cutter.add(groupOf(record, lists), record);
        cutter.cut(
            cutting, tables,
            [&packets](const GroupKey&, std::span<const SzvKRecord* const> packet) {
                // Counted as each packet's row is made, so the total is complete only after the
                // cut.
                ++packets;
                return packetRowOf(packet);
            },
            [](const GroupKey&, const SzvKRecord& record) { return contentRowOf(record); }, recordTaken);
    });
    return packets;
}

QStringList organisationsWithoutPeriods(const SzvKRecords& records, const Export1996Lists& lists)
{
    QStringList lines;
    for (const SzvKRecord& record : records.records()) {
        if (!groupOf(record, lists))
            continue;
        for (const SzvKOrganisation& organisation : records.organisations(record.numDoc)) {
            // One line per organisation, so a person with two such organisations appears twice.
            if (records.mainPeriods(organisation.numOrg).empty()) {
                // Joining leaves a spare space where a part of the name is empty; simplified()
                // removes it.
                const QString person = QStringList{record.family, record.name, record.father}.join(u' ').simplified();
                lines << u"%1 (%2): %3"_s.arg(person, record.snils, organisation.name.trimmed());
            }
        }
    }
    return lines;
}

} // namespace vorn

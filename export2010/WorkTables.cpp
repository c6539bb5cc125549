/*
 * Keeps the packets of an export run in two DBF tables, one row per packet and one per packet
 * content, and turns the rows into plain structs and back. The constructor resolves the field
 * names to indexes once, and later reads and writes go through those index arrays. A content row
 * is tied to its packet by the pachka number alone. Scans, edits and removals move the cursor of
 * the table they work on, so a callback given to a scan must not touch that same table through the
 * same object.
 */
#include "export2010/WorkTables.h"

#include "platform/text/Numbers.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Returns the indexes at the positions of their names, so that a field enum can index the result.
// A missing column throws BadField with the table's path and the column's name, which keeps a
// WorkTables from being built over a table of another layout.
template <std::size_t N>
std::array<int, N> fieldsOf(const DbfTable& table, const std::array<QString, N>& names)
{
    std::array<int, N> indexes{};
    for (std::size_t i = 0; i < N; ++i) {
        indexes[i] = table.fieldIndex(names[i]);
        if (indexes[i] < 0)
            throw DbfError(DbfError::Kind::BadField, table.filePath(), u"нет поля "_s + names[i]);
    }
    return indexes;
}

// The stored number must fit an int: the cast does not check it.
int integer(const DbfTable& table, int field)
{
    return static_cast<int>(table.value(field).toLongLong());
}

} // namespace

PacketSums& PacketSums::operator+=(const PacketSums& other)
{
    strah = addAmounts(strah, other.strah);
    nakop = addAmounts(nakop, other.nakop);
    strahDon = addAmounts(strahDon, other.strahDon);
    nakopDon = addAmounts(nakopDon, other.nakopDon);
    strahUpl = addAmounts(strahUpl, other.strahUpl);
    nakopUpl = addAmounts(nakopUpl, other.nakopUpl);
    return *this;
}

PacketSums PacketSums::roundedToUnits() const
{
    // Filled by position, so the order must follow the declaration of PacketSums.
    return {roundUnits(strah), roundUnits(nakop), roundUnits(strahDon), roundUnits(nakopDon), roundUnits(strahUpl),
            roundUnits(nakopUpl)};
}

WorkTables::WorkTables(const QString& baseFolder)
{
    m_packets.open(baseFolder, u"vygr_p.dbf"_s);
    m_contents.open(baseFolder, u"vygr_s.dbf"_s);
    // The names must follow PacketField entry for entry: position 0 is P_pachka and position 15 is
    // P_num_doc. Too many names do not compile, but two swapped names do, and would exchange their
    // columns in each read and write. The list for ContentField below is bound in the same way.
    m_p = fieldsOf<P_count>(m_packets, {u"pachka"_s, u"kol"_s, u"doc"_s, u"check"_s, u"pperiod"_s, u"pkvartal"_s,
                                        u"pperiodk"_s, u"pkvartalk"_s, u"ptip_sved"_s, u"pvid_kor"_s, u"pkateg"_s,
                                        u"pdoptarif"_s, u"pter_us"_s, u"pkoef"_s, u"pdop"_s, u"num_doc"_s});
    m_s = fieldsOf<S_count>(m_contents, {u"pachka"_s, u"npp"_s, u"num"_s, u"num_doc"_s, u"fio"_s, u"kol"_s,
                                         u"pperiod"_s, u"pkvartal"_s, u"ptip_sved"_s, u"pkateg"_s});
    // One list of names serves both tables, but the indexes are looked up in each, since the
    // columns need not stand at the same positions. writeSums() and readSums() count on this
    // order.
    const std::array<QString, 6> sums = {u"pstrah"_s, u"pnakop"_s, u"pstrah_don"_s, u"pnakop_don"_s,
                                         u"pstrah_upl"_s, u"pnakop_upl"_s};
    m_pSums = fieldsOf(m_packets, sums);
    m_sSums = fieldsOf(m_contents, sums);
}

void WorkTables::batch(const std::function<void()>& job)
{
    // The packet table is locked first and the contents inside it. Other code that locks both has
    // to keep this order, or two writers could each hold one table and wait for the other.
    m_packets.lockedUpdate([&] { m_contents.lockedUpdate(job); });
}

void WorkTables::clear()
{
    m_packets.zap();
    m_contents.zap();
}

template <class Target>
void WorkTables::writeSums(Target& target, const SumFields& fields, const PacketSums& sums)
{
    target.setValue(fields[0], sums.strah);
    target.setValue(fields[1], sums.nakop);
    target.setValue(fields[2], sums.strahDon);
    target.setValue(fields[3], sums.nakopDon);
    target.setValue(fields[4], sums.strahUpl);
    target.setValue(fields[5], sums.nakopUpl);
}

PacketSums WorkTables::readSums(const DbfTable& table, const SumFields& fields)
{
    const auto sum = [&table](int field) { return table.value(field).toDouble(); };
    return {sum(fields[0]), sum(fields[1]), sum(fields[2]), sum(fields[3]), sum(fields[4]), sum(fields[5])};
}

// The row is posted before its bookmark is taken. The packet passed in is not changed, so its own
// row member does not tell where it was written; only the return value does.
DbfTable::Bookmark WorkTables::appendPacket(const PacketRow& packet)
{
    m_packets.append();
    m_packets.setValue(m_p[P_pachka], packet.pachka);
    m_packets.setValue(m_p[P_kol], packet.kol);
    m_packets.setValue(m_p[P_doc], packet.doc);
    m_packets.setValue(m_p[P_check], packet.check);
    m_packets.setValue(m_p[P_pperiod], packet.pperiod);
    m_packets.setValue(m_p[P_pkvartal], packet.pkvartal);
    m_packets.setValue(m_p[P_pperiodk], packet.pperiodk);
    m_packets.setValue(m_p[P_pkvartalk], packet.pkvartalk);
    m_packets.setValue(m_p[P_ptip_sved], packet.ptipSved);
    m_packets.setValue(m_p[P_pvid_kor], packet.pvidKor);
    m_packets.setValue(m_p[P_pkateg], packet.pkateg);
    m_packets.setValue(m_p[P_pdoptarif], packet.pdoptarif);
    m_packets.setValue(m_p[P_pter_us], packet.pterUs);
    m_packets.setValue(m_p[P_pkoef], packet.pkoef);
    m_packets.setValue(m_p[P_pdop], packet.pdop);
    m_packets.setValue(m_p[P_num_doc], packet.numDoc);
    writeSums(m_packets, m_pSums, packet.sums);
    m_packets.post();
    return m_packets.bookmark();
}

// Sets the fields only. The caller opens the row and completes it: append() and post() for a
// single row, newRow() and commit() for a bulk append.
template <class Target>
void WorkTables::writeContent(Target& target, const ContentRow& content) const
{
    target.setValue(m_s[S_pachka], content.pachka);
    target.setValue(m_s[S_npp], content.npp);
    target.setValue(m_s[S_num], content.num);
    target.setValue(m_s[S_num_doc], content.numDoc);
    target.setValue(m_s[S_fio], content.fio);
    target.setValue(m_s[S_kol], content.kol);
    target.setValue(m_s[S_pperiod], content.pperiod);
    target.setValue(m_s[S_pkvartal], content.pkvartal);
    target.setValue(m_s[S_ptip_sved], content.ptipSved);
    target.setValue(m_s[S_pkateg], content.pkateg);
    writeSums(target, m_sSums, content.sums);
}

void WorkTables::appendContent(const ContentRow& content)
{
    m_contents.append();
    writeContent(m_contents, content);
    m_contents.post();
}

void WorkTables::appendContents(const std::vector<ContentRow>& contents)
{
    if (contents.empty())
        return;
    DbfTable::BulkAppend rows(m_contents);
    for (const ContentRow& content : contents) {
        rows.newRow();
        writeContent(rows, content);
    }
    // An exception in the loop skips this call, and the all-or-none promise rests on that.
    rows.commit();
}

bool isChosen(const PacketRow& packet, PacketChoice choice, const std::optional<DbfTable::Bookmark>& current)
{
    switch (choice) {
    case PacketChoice::All: return true;
    case PacketChoice::Marked: return packet.check;
    // An empty current equals no bookmark, so with no row under the cursor nothing is chosen. The
    // packet must have been read by packets(), which fills in its row; one built by hand still
    // holds 0.
    case PacketChoice::Current: return current == packet.row;
    case PacketChoice::None: return false;
    }
    // Reached only by a value outside the enumerators above, which chooses nothing.
    return false;
}

QList<PacketRow> WorkTables::packets()
{
    QList<PacketRow> rows;
    for (m_packets.first(); !m_packets.eof(); m_packets.next()) {
        PacketRow row;
        row.pachka = m_packets.value(m_p[P_pachka]).toLongLong();
        row.kol = integer(m_packets, m_p[P_kol]);
        row.doc = m_packets.value(m_p[P_doc]).toString();
        row.check = m_packets.value(m_p[P_check]).toBool();
        row.pperiod = integer(m_packets, m_p[P_pperiod]);
        row.pkvartal = integer(m_packets, m_p[P_pkvartal]);
        row.pperiodk = integer(m_packets, m_p[P_pperiodk]);
        row.pkvartalk = integer(m_packets, m_p[P_pkvartalk]);
        row.ptipSved = m_packets.value(m_p[P_ptip_sved]).toString();
        row.pvidKor = m_packets.value(m_p[P_pvid_kor]).toString();
        row.pkateg = m_packets.value(m_p[P_pkateg]).toString();
        row.pdoptarif = m_packets.value(m_p[P_pdoptarif]).toString();
        row.pterUs = m_packets.value(m_p[P_pter_us]).toString();
        row.pkoef = m_packets.value(m_p[P_pkoef]).toDouble();
        row.pdop = m_packets.value(m_p[P_pdop]).toDouble();
        row.numDoc = m_packets.value(m_p[P_num_doc]).toLongLong();
        row.sums = readSums(m_packets, m_pSums);
        // Lets a caller come back to this row later, through setDocumentCount() or removePacket(),
        // when the cursor has moved on.
        row.row = m_packets.bookmark();
        rows.append(row);
    }
    return rows;
}

QList<ContentRow> WorkTables::contents()
{
    QList<ContentRow> rows;
    forEachContent([&rows](const ContentRow& row) { rows.append(row); });
    return rows;
}

void WorkTables::forEachContent(const std::function<void(const ContentRow&)>& use,
                                const std::function<bool(qint64 pachka)>& whole)
{
    for (m_contents.first(); !m_contents.eof(); m_contents.next()) {
        ContentRow row;
        row.pachka = m_contents.value(m_s[S_pachka]).toLongLong();
        row.num = m_contents.value(m_s[S_num]).toLongLong();
        row.numDoc = m_contents.value(m_s[S_num_doc]).toLongLong();
        // With no filter given, each row is read whole. For a refused packet the members below
        // keep their defaults, such as npp 0, an empty fio and zero sums, so a caller that refuses
        // packets must not read those members as data.
        if (whole && !whole(row.pachka)) {
            use(row);
            continue;
        }
        row.npp = integer(m_contents, m_s[S_npp]);
        row.fio = m_contents.value(m_s[S_fio]).toString();
        row.kol = integer(m_contents, m_s[S_kol]);
        row.pperiod = integer(m_contents, m_s[S_pperiod]);
        row.pkvartal = integer(m_contents, m_s[S_pkvartal]);
        row.ptipSved = m_contents.value(m_s[S_ptip_sved]).toString();
        row.pkateg = m_contents.value(m_s[S_pkateg]).toString();
        row.sums = readSums(m_contents, m_sSums);
        use(row);
    }
}

// Works in two passes, so the contents are read once however many packets are chosen. With packets
// 5 and 7 chosen, content rows of packets 5, 6, 7, 5 with keys 11, 12, 13, 14 give 5 the list {11,
// 14} and 7 the list {13}; the row of packet 6 is dropped.
ChosenPackets WorkTables::choose(PacketChoice choice, const std::optional<DbfTable::Bookmark>& current,
                                 qint64 ContentRow::*key)
{
    ChosenPackets chosen;
    QSet<qint64> numbers;
    for (const PacketRow& packet : packets()) {
        if (isChosen(packet, choice, current)) {
            chosen.rows.append(packet);
            numbers.insert(packet.pachka);
        }
    }
    // The filter refuses every packet to keep the read short. That is enough for any key, because
    // the qint64 members of ContentRow are pachka, num and numDoc, the three that are read even
    // then.
    forEachContent(
        [&](const ContentRow& content) {
            if (numbers.contains(content.pachka))
                chosen.documents[content.pachka].push_back(content.*key);
        },
        [](qint64) { return false; });
    return chosen;
}

const std::vector<qint64>& ChosenPackets::documentsOf(qint64 pachka) const
{
    // Static, so that the returned reference stays valid after the call. A reference to a stored
    // list holds only while this object lives and its documents are not changed. A chosen packet
    // without content rows ends up here too.
    static const std::vector<qint64> none;
    const auto found = documents.constFind(pachka);
    return found == documents.cend() ? none : *found;
}

QList<PacketSource::Packet> ChosenPackets::runPackets() const
{
    // The count given to the run is the packet row's kol, not the length of its documents list.
    QList<PacketSource::Packet> packets;
    for (const PacketRow& packet : rows)
        packets.append({packet.pachka, packet.kol});
    return packets;
}

void WorkTables::setDocumentCount(DbfTable::Bookmark packet, int kol)
{
    // The row may have been removed since the bookmark was taken. Throwing here keeps the edit
    // from landing on whatever row the cursor stands at.
    if (!m_packets.gotoBookmark(packet))
        throw DbfError(DbfError::Kind::RowGone, m_packets.filePath(), u"пачка удалена"_s);
    m_packets.edit();
    m_packets.setValue(m_p[P_kol], kol);
    m_packets.post();
}

// The packet's content rows stay in the other table; removeContents() takes them out by number.
void WorkTables::removePacket(DbfTable::Bookmark packet)
{
    if (!m_packets.gotoBookmark(packet))
        throw DbfError(DbfError::Kind::RowGone, m_packets.filePath(), u"пачка удалена"_s);
    m_packets.remove();
}

void WorkTables::removeContents(qint64 pachka)
{
    m_contents.first();
    while (!m_contents.eof()) {
        // The loop counts on remove() leaving the cursor at the row that followed, so it steps on
        // only when nothing was removed. Calling next() after a removal as well would pass over
        // the second of two adjacent rows of the packet.
        if (m_contents.value(m_s[S_pachka]).toLongLong() == pachka)
            m_contents.remove();
        else
            m_contents.next();
    }
}

} // namespace vorn

/*
 * Supplies the content of packet files from the formed work tables. A run calls collect first,
 * which fixes the employer and the chosen packets, then build for each of them; build writes the
 * inventory and hands the packet's keys to the ApplicationDocuments object, which appends the
 * documents.
 */
#include "applications/ApplicationPackets.h"

#include "platform/data/Dataset.h"
#include "platform/sql/SqlConnection.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace vorn {

void ApplicationDocuments::completeInventory(SqlConnection&, const PacketRow&, XmlStreamElement)
{
}

// Only a reference to kind is kept, so it has to outlive this object.
KeyedDocuments::KeyedDocuments(const ApplicationExport& kind, DocumentWriter writer)
    : m_kind(kind)
    , m_writer(std::move(writer))
{
}

void KeyedDocuments::append(SqlConnection& base, const PacketRow& packet, const std::vector<qint64>& keys,
                            XmlStreamElement packetElement, const std::function<void()>& documentWritten)
{
    // Without keys the IN list would be empty, which standard SQL does not allow.
    if (keys.empty())
        return;
    // A packet's rows come by their keys, which the tables' tags find without reading the
    // rest: a large base is read a packet at a time.
    QVariantList params;
    const QString statement = m_kind.select(m_kind.columns, {m_kind.lookupKey() + u" IN "_s + sqlInList(keys, params)});
    const std::unique_ptr<MemDataset> rows = base.query(statement, params);

    // The result's fields carry no alias: "adv.num_doc" is looked up as "num_doc".
    const QString keyField = m_kind.lookupKey().section(u'.', 1);
    // The query sets no order, so rows are reached through bookmarks in the order of keys. Should
    // a key come twice, the later row replaces the earlier.
    QHash<qint64, Dataset::Bookmark> byKey;
    for (rows->first(); !rows->eof(); rows->next())
        byKey.insert(rows->asInteger(keyField), rows->bookmark());
    for (qint64 key : keys) {
        const auto found = byKey.constFind(key);
        // Documents before the missing one are already appended when this throws, so the packet
        // element is then incomplete.
        if (found == byKey.cend() || !rows->gotoBookmark(*found)) {
            throw DatasetError(u"Документ %1 №%2 пачки №%3 не найден в базе.\rСформируйте пачки заново."_s
                                   .arg(m_kind.doc)
                                   .arg(key)
                                   .arg(packet.pachka));
        }
        m_writer(packetElement, *rows);
        documentWritten();
    }
}

ApplicationPacketSource::ApplicationPacketSource(const ApplicationExport& kind, const TPacketFile& packetFile,
                                                 WorkTables& tables, const QString& baseFolder,
                                                 const QDate& formationDate, std::optional<DbfTable::Bookmark> current,
                                                 std::unique_ptr<ApplicationDocuments> documents)
    : m_kind(kind)
    , m_packetFile(packetFile)
    , m_tables(tables)
    , m_base(std::make_unique<SqlConnection>(baseFolder))
    , m_formationDate(formationDate)
    , m_current(current)
    , m_documents(std::move(documents))
{
}

ApplicationPacketSource::~ApplicationPacketSource() = default;

QList<PacketSource::Packet> ApplicationPacketSource::collect(PacketChoice choice)
{
    m_employer = m_packetFile.employer();
    // The member chosen here has to match lookupKey: num when the form has no document number,
    // numDoc otherwise.
    m_chosen = m_tables.choose(choice, m_current, m_kind.documentKey.isEmpty() ? &ContentRow::num : &ContentRow::numDoc);
    return m_chosen.runPackets();
}

// index counts through the packets collect chose, so collect must have run. The inventory's own
// children are added before the first document because both go out in the order they are appended.
void ApplicationPacketSource::build(int index, const Packet&, PacketDocument& document,
                                    const std::function<void()>& documentWritten)
{
    const PacketRow& packet = m_chosen.rows.at(index);
    if (m_kind.voluntary)
        document.packet.appendAttribute(u"ДобровольныеПравоотношения"_s, u"ДСВ"_s);
    const XmlStreamElement inventory = TPacketFile::WriteInventoryHead(
        document.packet, m_kind.inventory, packet.pachka, m_kind.documentType, packet.kol, m_formationDate, m_employer);
    m_documents->completeInventory(*m_base, packet, inventory);
    m_documents->append(*m_base, packet, m_chosen.documentsOf(packet.pachka), document.packet, documentWritten);
}

} // namespace vorn

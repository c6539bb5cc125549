#pragma once

#include "export2010/PacketFile.h"
#include "export2010/ServiceFeatures.h"
#include "export2010/Szv6FormSet.h"
#include "export2010/WorkTables.h"

#include <QDate>
#include <QHash>
#include <optional>
#include <vector>

namespace vorn {

// The packets of the SZV-6 export as "Запись пачек в файлы" writes them: the packets
// "СЗВ-6-1" and "СЗВ-6-2" with their inventory and one document per form, and the packet
// "АДВ-6-2" with the employer's inventory of the packets it describes; of the SPV-1 export,
// every packet as an SPV-1 packet with its inventory and documents. The packets and their
// documents are read from the work tables; the forms and their periods come from the form set
// of the forming that made them.
class Szv6PacketSource final : public PacketSource {
public:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    Szv6PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv6FormSet& forms,
                     LongServiceUnits units, const QDate& formationDate,
                     std::optional<DbfTable::Bookmark> current);

    QList<Packet> collect(PacketChoice choice) override;
    // Throws std::runtime_error when a document's form is not in the form set.
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;
    bool buildsConcurrently() const override { return true; }
    // Of an ADV-6-2 packet: the files of the packets it describes.
    QStringList listedFiles(int index) const override;

private:
    bool writesForms(const PacketRow& packet) const;
    void buildSzv6(const PacketRow& packet, PacketDocument& document, const std::function<void()>& documentWritten);
    void buildAdv62(const PacketRow& packet, PacketDocument& document, const std::function<void()>& documentWritten);

    const TPacketFile& m_packetFile;
    WorkTables& m_tables;
    const Szv6FormSet& m_forms;
    LongServiceUnits m_units;
    QDate m_formationDate;
    std::optional<DbfTable::Bookmark> m_current;
    EmployerDetails m_employer; // as the run found them
    QList<PacketRow> m_chosen;
    QHash<qint64, std::vector<qint64>> m_documents; // a packet of forms: its forms' num_doc in order
    QHash<qint64, QList<ContentRow>> m_summaryRows; // an ADV-6-2 packet: its rows whole
};

} // namespace vorn

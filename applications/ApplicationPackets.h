#pragma once

#include "applications/ApplicationExport.h"
#include "export2010/PacketFile.h"
#include "export2010/WorkTables.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class Dataset;
class SqlConnection;

// Appends the documents of one packet after its inventory, in packet order.
class ApplicationDocuments {
public:
    virtual ~ApplicationDocuments() = default;

    // Appends the kind's own children to the packet's inventory, after ДатаСоставления and
    // before the packet's documents; most kinds have none.
    virtual void completeInventory(SqlConnection& base, const PacketRow& packet, XmlStreamElement inventory);

    // keys: the documents' keys in vygr_s.dbf (the person's number for ADV-1, else the
    // document's); documentWritten after each document.
    virtual void append(SqlConnection& base, const PacketRow& packet, const std::vector<qint64>& keys,
                        XmlStreamElement packetElement, const std::function<void()>& documentWritten) = 0;

protected:
    ApplicationDocuments() = default;
    ApplicationDocuments(const ApplicationDocuments&) = default;
    ApplicationDocuments& operator=(const ApplicationDocuments&) = default;
};

// Appends one document to the packet element, from the document's row of the kind's columns.
using DocumentWriter = std::function<void(XmlStreamElement packet, const Dataset& row)>;

// The documents of a kind that holds one row of the selection each (all but the DSV-3
// registers): a packet's rows are read again by their keys, as the selection gave them, and
// written in packet order.
class KeyedDocuments final : public ApplicationDocuments {
public:
    KeyedDocuments(const ApplicationExport& kind, DocumentWriter writer);

    // Throws DatasetError when a document of the packet is no longer in the base.
    void append(SqlConnection& base, const PacketRow& packet, const std::vector<qint64>& keys,
                XmlStreamElement packetElement, const std::function<void()>& documentWritten) override;

private:
    const ApplicationExport& m_kind;
    DocumentWriter m_writer;
};

// The packets of an application export as "Запись пачек в файлы" writes them: each packet the
// user chose, with its inventory (the form's document type and the packet's `kol`, whatever
// was formed) and its documents; DSV packets carry ДобровольныеПравоотношения "ДСВ".
class ApplicationPacketSource final : public PacketSource {
public:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    ApplicationPacketSource(const ApplicationExport& kind, const TPacketFile& packetFile, WorkTables& tables,
                            const QString& baseFolder, const QDate& formationDate,
                            std::optional<DbfTable::Bookmark> current, std::unique_ptr<ApplicationDocuments> documents);
    ~ApplicationPacketSource() override;

    QList<Packet> collect(PacketChoice choice) override;
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    const ApplicationExport& m_kind;
    const TPacketFile& m_packetFile;
    WorkTables& m_tables;
    std::unique_ptr<SqlConnection> m_base;
    QDate m_formationDate;
    std::optional<DbfTable::Bookmark> m_current;
    std::unique_ptr<ApplicationDocuments> m_documents;
    EmployerDetails m_employer; // as the run found them
    ChosenPackets m_chosen;
};

} // namespace vorn

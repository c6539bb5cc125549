#pragma once

#include "applications/ApplicationPackets.h"

#include <memory>

namespace vorn {

class MemDataset;

// ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ: a DSV-1 application
// from its row of the DSV-1 export's selection.
void appendDsv1Document(XmlStreamElement packet, const Dataset& application);

// The DSV-3 packets, one register each: the register is read again by its number in
// vygr_p.dbf, its payment order and totals complete the inventory (РеестрДСВ) and each of its
// persons, by name, is one РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ with the employer.
class RegisterDocuments final : public ApplicationDocuments {
public:
    explicit RegisterDocuments(EmployerDetails employer);
    ~RegisterDocuments() override;

    // Both throw DatasetError when the register holds no person any more.
    void completeInventory(SqlConnection& base, const PacketRow& packet, XmlStreamElement inventory) override;
    void append(SqlConnection& base, const PacketRow& packet, const std::vector<qint64>& keys,
                XmlStreamElement packetElement, const std::function<void()>& documentWritten) override;

private:
    // The packet's register rows, read once for its inventory and documents.
    MemDataset& registerOf(SqlConnection& base, const PacketRow& packet);

    EmployerDetails m_employer;
    qint64 m_pachka = 0;
    std::unique_ptr<MemDataset> m_rows;
};

} // namespace vorn

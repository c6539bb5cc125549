#pragma once

#include "export1996/FormPacketSource.h"
#include "export1996/Szv4FormSet.h"
#include "export2010/ServiceFeatures.h"

#include <QDate>

namespace vorn {

// The packets of the SZV-4 export as "Запись пачек в файлы" writes them: each packet
// "СЗВ-4-1" or "СЗВ-4-2" with its inventory, whose packet description ПачкаСЗВ4 carries the
// year, tariff, kind and sums, and one document "ИС_СЗВ-4-1" or "ИС_СЗВ-4-2" per form with the
// person, the address, the employer, contributions, leave and the service tree. The forms and
// their periods come from the form set of the forming that made the packets.
class Szv4PacketSource final : public FormPacketSource {
public:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    Szv4PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv4FormSet& forms,
                     LongServiceUnits units, CategoryNames names, const QDate& formationDate,
                     std::optional<DbfTable::Bookmark> current);

    // Throws DatasetError when a document's form is not in the form set.
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    void writeDescription(XmlStreamElement inventory, const PacketRow& packet) const;
    void writeDocument(XmlStreamElement document, const PacketRow& packet, const Szv4PacketForm& form) const;

    const Szv4FormSet& m_forms;
    LongServiceUnits m_units;
    CategoryNames m_names;
    QDate m_formationDate;
};

} // namespace vorn

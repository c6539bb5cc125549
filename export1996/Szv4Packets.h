#pragma once

#include "export1996/Szv4FormSet.h"
#include "export2010/PacketFile.h"
#include "export2010/ServiceFeatures.h"
#include "export2010/WorkTables.h"

#include <QDate>
#include <QHash>
#include <optional>
#include <vector>

namespace vorn {

// The short names (`sname`) of the payer categories and additional tariffs of 2002-2009 by
// code, the first row of a code counting. Throws DatasetError.
using CategoryNames = QHash<QString, QString>;
CategoryNames readCategoryNames2002(const QString& baseFolder);

// The packets of the SZV-4 export as "Запись пачек в файлы" writes them: each packet
// "СЗВ-4-1" or "СЗВ-4-2" with its inventory, whose packet description ПачкаСЗВ4 carries the
// year, tariff, kind and sums, and one document "ИС_СЗВ-4-1" or "ИС_СЗВ-4-2" per form with the
// person, the address, the employer, contributions, leave and the service tree. The packets
// and their documents are read from the work tables; the forms and their periods come from
// the form set of the forming that made them.
class Szv4PacketSource final : public PacketSource {
public:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    Szv4PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv4FormSet& forms,
                     LongServiceUnits units, CategoryNames names, const QDate& formationDate,
                     std::optional<DbfTable::Bookmark> current);

    QList<Packet> collect(PacketChoice choice) override;
    // Throws DatasetError when a document's form is not in the form set.
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;
    bool buildsConcurrently() const override { return true; }

private:
    void writeDescription(XmlStreamElement inventory, const PacketRow& packet) const;
    void writeDocument(XmlStreamElement document, const PacketRow& packet, const Szv4PacketForm& form) const;
    void writeTariff(XmlStreamElement parent, const QString& category, const QString& extraTariff) const;

    const TPacketFile& m_packetFile;
    WorkTables& m_tables;
    const Szv4FormSet& m_forms;
    LongServiceUnits m_units;
    CategoryNames m_names;
    QDate m_formationDate;
    std::optional<DbfTable::Bookmark> m_current;
    EmployerDetails m_employer; // as the run found them
    QList<PacketRow> m_chosen;
    QHash<qint64, std::vector<qint64>> m_documents; // a packet: its forms' num_doc in order
};

} // namespace vorn

#pragma once

#include "export1996/FormPacketSource.h"
#include "export1996/Szv13FormSet.h"
#include "export2010/ServiceFeatures.h"

#include <QDate>

namespace vorn {

// The packets of the SZV-1 or SZV-3 export as "Запись пачек в файлы" writes them: each packet
// with its inventory, whose packet description ПачкаСтарыхИС carries the reporting period and
// the earnings totals, and one document "СТАРЫЕ_ИС_СЗВ-1" or "СТАРЫЕ_ИС_СЗВ-3" per form with
// the person, the employer, the period, the tariff, the contract, the contributions, the
// monthly earnings and the service tree. The forms and their periods come from the form set of
// the forming that made the packets.
class Szv13PacketSource final : public FormPacketSource {
public:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    Szv13PacketSource(const TPacketFile& packetFile, WorkTables& tables, const Szv13FormSet& forms,
                      LongServiceUnits units, CategoryNames categories, PeriodNames periods,
                      const QDate& formationDate, std::optional<DbfTable::Bookmark> current);

    // Throws DatasetError when a document's form is not in the form set.
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    bool szv3() const { return m_forms.kind() == Forms1996::Szv3; }
    void writeDocument(XmlStreamElement document, const PacketRow& packet, const Szv13Form& form) const;
    void writeHeader(XmlStreamElement document, const PacketRow& packet, const Szv13Form& form) const;
    void writePeriod(XmlStreamElement parent, int quarter, int year, const PacketRow& packet) const;

    const Szv13FormSet& m_forms;
    LongServiceUnits m_units;
    CategoryNames m_categories;
    PeriodNames m_periods;
    QDate m_formationDate;
};

} // namespace vorn

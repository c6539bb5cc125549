#pragma once

#include "export1996/FormPacketSource.h"
#include "export1996/SzvKRecords.h"
#include "export2010/ServiceFeatures.h"

#include <QDate>

namespace vorn {

// The packets of the SZV-K export as "Запись пачек в файлы" writes them: each packet with its
// inventory of documents "КОНВЕРТАЦИЯ" and one such document per record with the person, the
// birth date, the territorial conditions on 31.12.2001, the record's fill date and the service
// before registration: each organisation or kind of activity with its service tree. The
// records and their rows come from the record set of the forming that made the packets.
class SzvKPacketSource final : public FormPacketSource {
public:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    SzvKPacketSource(const TPacketFile& packetFile, WorkTables& tables, const SzvKRecords& records,
                     LongServiceUnits units, const QDate& formationDate, std::optional<DbfTable::Bookmark> current);

    // Throws DatasetError when a document's record is not in the record set.
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    void writeDocument(XmlStreamElement document, const SzvKRecord& record) const;
    void writeServiceBeforeRegistration(XmlStreamElement document, qint64 numDoc) const;

    const SzvKRecords& m_records;
    LongServiceUnits m_units;
    QDate m_formationDate;
};

} // namespace vorn

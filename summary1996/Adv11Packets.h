#pragma once

#include "export1996/Export1996Lists.h"
#include "export2010/PacketFile.h"
#include "export2010/WorkTables.h"
#include "summary1996/Adv11Sheet.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

// One sheet as its packet and its print state it: the header row and its sections by period.
// Each adds up: start debts + accrued − payments = end debts, part by part.
struct Adv11StatedSheet {
    Adv11SheetType type = Adv11SheetType::Full;
    Adv11Header header;
    Adv11Section startDebts;
    Adv11Section payments;
    Adv11Section endDebts;
};

// The ADV-11 sheets of a year as "Выгрузить" of the ADV-11 export found them, each a packet of
// its own: the year's sheet with the year's start debts, payments and end debts; and the
// interim sheet kept beside it, which states only what its forms changed in the year's
// accruals and the debt that change adds. It stays as formed until the next forming.
struct Adv11Statement {
    int year = 0;
    std::vector<Adv11StatedSheet> sheets; // the year's sheet first
    qint64 firstPacket = 0; // the number of the first sheet's packet, the next ones following

    // Throws DbfError when adv11.dbf cannot be read.
    static Adv11Statement read(const QString& baseFolder, int year);

    // Empties the work tables and lists the sheets as packets from `pachka` on; a year without
    // a header row gives no packet. Two sheets are told apart by their types in the contents.
    void fillWorkTables(WorkTables& tables, qint64 pachka);
    // The sheet of the packet, null when the forming listed no such packet.
    const Adv11StatedSheet* sheetOf(qint64 pachka) const;
};

// The one packet of the ADV-11 export: an inventory of "ВЕДОМОСТЬ_УПЛАТЫ" documents and the
// one such document of the formed sheet. The tariff names are those of period group 3.
class Adv11PacketSource final : public PacketSource {
public:
    Adv11PacketSource(const Adv11Statement& statement, CategoryNames names, EmployerDetails employer, qint64 pachka,
                      const QDate& formationDate);

    QList<Packet> collect(PacketChoice choice) override;
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    void writeDocument(XmlStreamElement document, const Adv11StatedSheet& sheet) const;
    void writeTariff(XmlStreamElement document, const Adv11Header& header) const;

    const Adv11Statement& m_statement;
    CategoryNames m_names;
    EmployerDetails m_employer;
    qint64 m_pachka;
    QDate m_formationDate;
};

} // namespace vorn

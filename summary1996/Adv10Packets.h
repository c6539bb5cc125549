#pragma once

#include "export2010/PacketFile.h"
#include "export2010/WorkTables.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace vorn {

// One month of an ADV-10 category row (the columns with the month's suffix).
struct Adv10Month {
    double sum = 0;    // earnings
    double netr = 0;   // of these, sick-leave pay
    double nach = 0;   // contributions accrued
    double perech = 0; // contributions transferred
    qint64 chisl = 0;  // average headcount
    QString regr;      // tariff sign "М" or "Р"

    // An amount or a headcount makes a month; a tariff sign alone does not.
    bool isPresent() const { return sum != 0 || netr != 0 || nach != 0 || perech != 0 || chisl != 0; }
};

// One category row of adv10.dbf: the sheet of a category in a quarter.
struct Adv10Category {
    int period = 0;
    int kvartal = 0;
    QString kateg;
    qint64 kolP = 0;
    qint64 kolSzv = 0;
    double zadolEnd = 0;
    QDate dZapol;
    std::array<Adv10Month, 12> months;
    // The stored totals, which need not be the months' sums.
    double sum = 0;
    double netr = 0;
    double nach = 0;
    double perech = 0;
};

// The ADV-10 sheet of a year and quarter as "Выгрузить" of the ADV-10 export found it: its
// category rows in `kateg` order. It stays as formed until the next forming.
struct Adv10Sheet {
    int year = 0;
    int quarter = 0;
    std::vector<Adv10Category> categories;

    // Throws DatasetError when adv10.dbf cannot be read.
    static Adv10Sheet read(const QString& baseFolder, int year, int quarter);

    // Empties the work tables and lists the sheet as packet `pachka` with a row per category,
    // also when it has none.
    void fillWorkTables(WorkTables& tables, qint64 pachka) const;
};

// The one packet of the ADV-10 export: an inventory of "СВОДНАЯ_ВЕДОМОСТЬ" documents and one
// such document per category of the formed sheet.
class Adv10PacketSource final : public PacketSource {
public:
    Adv10PacketSource(const Adv10Sheet& sheet, EmployerDetails employer, qint64 pachka, const QDate& formationDate);

    QList<Packet> collect(PacketChoice choice) override;
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    void writeDocument(XmlStreamElement document, const Adv10Category& category) const;

    const Adv10Sheet& m_sheet;
    EmployerDetails m_employer;
    qint64 m_pachka;
    QDate m_formationDate;
};

} // namespace vorn

#pragma once

#include "summary1996/Adv10Packets.h"
#include "summary1996/SheetExportWindow.h"
#include "platform/sql/SqlQuery.h"

namespace vorn {

// "Выгрузка сводной ведомости АДВ-10": the ADV-10 sheet of a year of 2001's group and a
// quarter as one packet of a "СВОДНАЯ_ВЕДОМОСТЬ" document per category.
class TfV_adv10 : public SheetExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv10(QWidget* parent);

protected:
    Years readYears(const QString& baseFolder) override;
    void formSheet(const QString& baseFolder, int year, int quarter, qint64 pachka) override;
    std::unique_ptr<PacketSource> packetSource(const QString& baseFolder, const EmployerDetails& employer,
                                               qint64 pachka, const QDate& formationDate) override;
    void fillSheet(Report& report, const QString& packetDate, qint64 pachka) override;

private:
    Adv10Sheet m_sheet;     // of the last forming
    SqlQuery m_sheetRows;   // the sheet's rows as the last forming found them, for its print
};

} // namespace vorn

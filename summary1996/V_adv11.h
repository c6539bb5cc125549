#pragma once

#include "summary1996/Adv11Packets.h"
#include "summary1996/SheetExportWindow.h"
#include "summary1996/Adv11Print.h"

namespace vorn {

// "Выгрузка сводной ведомости АДВ-11": the ADV-11 sheet of a year from 2002 on, and the interim
// sheet kept beside it, each as a packet of its "ВЕДОМОСТЬ_УПЛАТЫ" document.
class TfV_adv11 : public SheetExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv11(QWidget* parent);

protected:
    Years readYears(const QString& baseFolder) override;
    void formSheet(const QString& baseFolder, int year, int quarter, qint64 pachka) override;
    std::unique_ptr<PacketSource> packetSource(const QString& baseFolder, const EmployerDetails& employer,
                                               qint64 pachka, const QDate& formationDate) override;
    void fillSheet(Report& report, const QString& packetDate, qint64 pachka) override;

private:
    Adv11Statement m_statement; // of the last forming
    Adv11PrintRows m_printRows; // the printed sheet's rows as the last forming found them
};

} // namespace vorn

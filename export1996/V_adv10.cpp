/*
 * Exports the ADV-10 summary sheet for one year and quarter, on top of the common sheet window.
 * Forming reads the sheet, fills the work tables and keeps the sheet in the window; the packet
 * source is then made from that kept sheet, so forming has to come first.
 */
#include "export1996/V_adv10.h"

#include "forms/ReportingPeriodList.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv10::TfV_adv10(QWidget* parent)
    : SheetExportWindow(parent, {.title = u"Выгрузка сводной ведомости АДВ-10"_s,
                                 .labelCaption = u"Этикетка Опись"_s,
                                 .contentsColumn = u"Категория"_s,
                                 .hasQuarter = true})
{
    setObjectName(u"fV_adv10"_s);
}

// Each year once; a year met again becomes the one shown, so the last such year stays shown.
SheetExportWindow::Years TfV_adv10::readYears(const QString& baseFolder)
{
    // For the rows 2001, 2002, 2001 the list becomes 2001, 2002 and the year shown is 2001.
    Years years;
    for (const QString& year : reportingYearRows(baseFolder, 2)) {
        if (years.years.contains(year))
            years.shown = year;
        else
            years.years << year;
    }
    return years;
}

void TfV_adv10::formSheet(const QString& baseFolder, int year, int quarter, qint64 pachka)
{
    Adv10Sheet sheet = Adv10Sheet::read(baseFolder, year, quarter);
    WorkTables tables(baseFolder);
    sheet.fillWorkTables(tables, pachka);
    // Replaced only after the tables are filled, so a failure above leaves the earlier sheet in
    // place.
    m_sheet = std::move(sheet);
}

std::unique_ptr<PacketSource> TfV_adv10::packetSource(const QString&, const EmployerDetails& employer, qint64 pachka,
                                                      const QDate& formationDate)
{
    return std::make_unique<Adv10PacketSource>(m_sheet, employer, pachka, formationDate);
}

} // namespace vorn

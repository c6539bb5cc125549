/*
 * Feeds the shared export window with the ADV-10 sheet. formSheet reads the sheet, lists it as one
 * packet and keeps both the sheet and an open query of its rows; packetSource later builds from
 * the kept sheet, and fillSheet prints from the query. Forming therefore has to precede writing
 * and printing.
 */
#include "summary1996/V_adv10.h"

#include "export1996/PacketPrint1996.h"
#include "forms/ReportingPeriodList.h"
#include "summary1996/Adv10Print.h"
#include "platform/report/Report.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The packet's label and its inventory with the quarters of the packet.
PacketPrintKind makeLabelKind()
{
    PacketPrintKind kind;
    kind.templates = {
        {.file = u"Etiketka.fr3"_s, .rows = PrintRows::PacketRow, .memos = labelMemos(PrintValue::YearQuarterLabel),
         .marks = {{u"memo36"_s, PrintMark::Doc, u"АДВ-10"_s}}},
        {.file = u"adv-10-op.fr3"_s, .rows = PrintRows::PacketRow, .memos = inventoryMemos(), .quarterBoxes = true},
    };
    return kind;
}

const PacketPrintKind& labelKind()
{
    // The window keeps only a pointer to the kind, so the kind must outlive it; the static is
    // built once, on the first call.
    static const PacketPrintKind kind = makeLabelKind();
    return kind;
}

} // namespace

TfV_adv10::TfV_adv10(QWidget* parent)
    : SheetExportWindow(parent, {.title = u"Выгрузка сводной ведомости АДВ-10"_s,
                                 .labelCaption = u"Этикетка Опись"_s,
                                 .contentsColumn = u"Категория"_s,
                                 .hasQuarter = true,
                                 .sheetTemplate = u"adv-10.fr3"_s,
                                 .labelKind = &labelKind()})
{
    setObjectName(u"fV_adv10"_s);
}

// Each year once; a year met again becomes the one shown, so the last such year stays shown.
SheetExportWindow::Years TfV_adv10::readYears(const QString& baseFolder)
{
    const YearChoice choice = reportingYearChoice(baseFolder, 2);
    return {choice.years, choice.repeated};
}

void TfV_adv10::formSheet(const QString& baseFolder, int year, int quarter, qint64 pachka)
{
    Adv10Sheet sheet = Adv10Sheet::read(baseFolder, year, quarter);
    WorkTables tables(baseFolder);
    sheet.fillWorkTables(tables, pachka);
    // Moved into the member only after the work tables are filled: if reading or filling throws,
    // m_sheet still holds the previous sheet.
    m_sheet = std::move(sheet);
    m_sheetRows.setFolder(baseFolder);
    // The placeholders take the year and the quarter in that order: 2001 and 3 select the rows
    // with period 2001 and kvartal 3, sorted by kateg.
    m_sheetRows.setSql(u"SELECT adv.* FROM adv10 adv WHERE adv.period=? and adv.kvartal=? ORDER BY kateg"_s,
                       {year, quarter});
    m_sheetRows.open();
}

void TfV_adv10::fillSheet(Report& report, const QString&, qint64)
{
    report.setDataset(u"frxDBDataset2"_s, &m_sheetRows);
    addAdv10Memos(report, programContext().databaseIni());
}

std::unique_ptr<PacketSource> TfV_adv10::packetSource(const QString&, const EmployerDetails& employer, qint64 pachka,
                                                      const QDate& formationDate)
{
    return std::make_unique<Adv10PacketSource>(m_sheet, employer, pachka, formationDate);
}

} // namespace vorn

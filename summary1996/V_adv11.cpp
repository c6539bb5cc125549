/*
 * Feeds the shared export window with the ADV-11 statement, which is formed for a year without a
 * quarter. formSheet reads the statement, lists it and keeps it; writing builds the packet from
 * the kept statement, while printing opens the rows from the base again.
 */
#include "summary1996/V_adv11.h"

#include "export1996/PacketPrint1996.h"
#include "forms/ReportingPeriodList.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The packet's label alone.
PacketPrintKind makeLabelKind()
{
    PacketPrintKind kind;
    kind.templates = {
        {.file = u"Etiketka.fr3"_s, .rows = PrintRows::PacketRow, .memos = labelMemos(PrintValue::YearLabel),
         .marks = {{u"memo37"_s, PrintMark::Doc, u"АДВ-11"_s}}},
    };
    return kind;
}

const PacketPrintKind& labelKind()
{
    static const PacketPrintKind kind = makeLabelKind();
    return kind;
}

} // namespace

TfV_adv11::TfV_adv11(QWidget* parent)
    : SheetExportWindow(parent, {.title = u"Выгрузка сводной ведомости АДВ-11"_s,
                                 .labelCaption = u"Этикетка"_s,
                                 .contentsColumn = u"Фамилия Имя Отчество"_s,
                                 .hasQuarter = false,
                                 .sheetTemplate = u"adv-11.fr3"_s,
                                 .labelKind = &labelKind()})
{
    setObjectName(u"fV_adv11"_s);
}

// The years of the groups from 2002 on, each once in year order; none is shown.
SheetExportWindow::Years TfV_adv11::readYears(const QString& baseFolder)
{
    return {reportingYears(baseFolder, {3, 4}), QString()};
}

// The form has no quarter field, so the base class passes 0 and the argument stays unnamed.
// m_statement is replaced only once the work tables are filled; an exception before that keeps the
// previous one.
void TfV_adv11::formSheet(const QString& baseFolder, int year, int, qint64 pachka)
{
    Adv11Statement statement = Adv11Statement::read(baseFolder, year);
    WorkTables tables(baseFolder);
    statement.fillWorkTables(tables, pachka);
    m_statement = std::move(statement);
}

void TfV_adv11::fillSheet(Report& report, const QString& packetDate, qint64 pachka)
{
    // The year is the statement's own, not the one now selected in the list, and sheetOf picks the
    // sheet by the packet number.
    m_printRows.open(programContext().databasePath(), m_statement.year, m_statement.sheetOf(pachka));
    m_printRows.bind(report);
    addAdv11Memos(report, programContext().databaseIni(), packetDate);
}

std::unique_ptr<PacketSource> TfV_adv11::packetSource(const QString& baseFolder, const EmployerDetails& employer,
                                                      qint64 pachka, const QDate& formationDate)
{
    // The category names are read from the base at each write, unlike the statement, which stays
    // as formed.
    return std::make_unique<Adv11PacketSource>(m_statement, readCategoryNames(baseFolder, Forms1996::Szv4), employer,
                                               pachka, formationDate);
}

} // namespace vorn

/*
 * Runs the steps shared by the export windows: checking the fields, keeping the settings, forming
 * the packets, then writing or printing them. The steps are tied together by m_formedYear, which
 * is set once a forming's forms are accepted and is empty when there is no formed set to write. A
 * subclass supplies the selection, the filling and the packet source as functions, and the order
 * of locking, clearing and writing stays here.
 */
#include "export1996/Export1996Window.h"

#include "export1996/PacketPrint1996.h"
#include "export2010/WorkTables.h"
#include "platform/files/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/DepartmentFilter.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QScopeGuard>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {

Export1996Window::Export1996Window(QWidget* parent, const QString& title, const Frame& frame)
    : ExportWindow(parent, title, frame)
{
}

bool Export1996Window::checkCommonFields()
{
    if (!checkFrameFields())
        return false;
    if (RzComboBox3->currentText().isEmpty())
        return refuse(u"Расчетный период\rдолжен быть указан."_s, RzComboBox3);
    return true;
}

Export1996Settings Export1996Window::commonSettings() const
{
    Export1996Settings settings;
    settings.vidVygr = RzComboBox1->currentText();
    settings.nomPach = heldInRange(*RzSpinEdit1);
    settings.sort = RzComboBox2->currentText();
    settings.kolVPach = heldInRange(*RzSpinEdit2);
    // Only the fact of a department filter is kept here; exportedDepartments finds the rows again
    // by their marks.
    settings.checkOtdel = chosenDepartments().has_value();
    settings.dForm = DBDateTimeEditEh1->date();
    settings.period = RzComboBox3->currentText();
    return settings;
}

void Export1996Window::keepSettings(const Export1996Settings& settings, const QString& section)
{
    // A failed write only warns, and the caller goes on with its forming.
    if (!settings.write(programContext().databaseIni(), section))
        warn(u"Настройки выгрузки не записаны в Vorn.ini:\rсводная ведомость не сможет их прочесть."_s);
}

bool Export1996Window::onlyMarked() const
{
    return RzComboBox1->currentText() == u"ТОЛЬКО ОТМЕЧЕННЫХ"_s;
}

FormOrder Export1996Window::order() const
{
    // The index is cast as it is, so the items of the list must stand in the order of the
    // FormOrder values. The text kept in the settings goes through formOrderOf instead.
    return static_cast<FormOrder>(RzComboBox2->currentIndex());
}

ExportWindow::Years Export1996Window::showLists()
{
    // Showing the window again forgets the last forming, so nothing can be written until a new
    // one.
    m_formedYear.clear();
    return readLists();
}

void Export1996Window::runForming(const std::function<Selected()>& select,
                                  const std::function<void(WorkTables&, const std::function<void()>&)>& fill)
{
    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    // The selection may drop the last forming's forms: should it fail, nothing is left to write.
    const QString lastYear = std::exchange(m_formedYear, QString());
    const Selected selected = select();
    // With packets formed for 2005 and a withdrawn forming for 2006, the year returns to 2005 and
    // the old packets can still be written.
    if (selected == Selected::Withdrawn) {
        m_formedYear = lastYear;
        return;
    }
    // Created only after a withdrawal is ruled out. It is destroyed before `idle`, so the window
    // stays busy until the work tables are released.
    const ClosedWorkTables closed(*this);
    WorkTables tables(programContext().databasePath());
    // The year stays empty here, so formed() is false and writeFormedPackets has nothing to write.
    if (selected == Selected::Refused) {
        tables.clear();
        return;
    }
    m_formedYear = RzComboBox3->currentText();
    PaintThrottle painting;
    fill(tables, [&painting] { painting.paintIfDue(); });
}

QString Export1996Window::yearText() const
{
    // After a forming for 2005, choosing 2006 in the list still gives 2005 here.
    return formed() ? m_formedYear : RzComboBox3->currentText();
}

void Export1996Window::writeFormedPackets(const SourceMaker& makeSource)
{
    if (RzComboBox3->currentText().isEmpty()) {
        refuse(u"Расчетный период\rдолжен быть указан."_s, RzComboBox3);
        return;
    }
    // The date is written into every packet: one emptied since the forming is refused here.
    if (!dateGiven(DBDateTimeEditEh1, u"Дата формирования пачек\rдолжна быть указана."_s))
        return;
    if (!formed())
        return;
    postWorkTables();
    // The source may keep references to the writer and the tables, as FormPacketSource does, so
    // both are declared before it and outlive it.
    TPacketFile writer = packetFile();
    WorkTables tables(programContext().databasePath());
    const std::unique_ptr<PacketSource> source =
        makeSource(writer, tables, DBDateTimeEditEh1->date(), currentPacket());
    PacketRun run;
    run.yearText = m_formedYear;
    run.endMessage = PacketRun::EndMessage::WritingFinished;
    writePackets(writer, *source, run);
}

void Export1996Window::printFormedPackets(const PacketPrintKind& kind, PrintSource& source,
                                          const QString& quarterText)
{
    const QList<PacketRow> chosen = choosePrintedPackets();
    if (chosen.isEmpty())
        return;
    // One print object serves all the chosen packets; the year, quarter and date are taken once,
    // before the first preview.
    PacketPrint1996 print(kind, source,
                          {.yearText = yearText(),
                           .quarterText = quarterText,
                           .packetDate = DBDateTimeEditEh1->text(),
                           .reportFolder = joinPath(programContext().programPath(), u"report"_s)},
                          programContext().programIni(), programContext().databaseIni());

    previewEach(chosen, [&print](const PacketRow& packet, Report& report) { print.prepare(packet, report); });
}

} // namespace vorn

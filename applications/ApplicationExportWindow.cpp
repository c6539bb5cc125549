/*
 * Runs a window that selects one form's documents, cuts them into packets, writes these to files
 * and prints them. The forming fills the work tables, and the grids, the writing and the prints
 * work from them, so it has to come first after each opening, which empties the tables. The date
 * and the sort choice are read from the fields at each action and not kept from the forming. The
 * form's differences come from m_kind, while a derived class supplies the documents.
 */
#include "applications/ApplicationExportWindow.h"

#include "applications/ApplicationForming.h"
#include "applications/ApplicationPackets.h"
#include "applications/ApplicationPrint.h"
#include "export2010/PacketFields.h"
#include "export2010/WorkTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/DepartmentFilter.h"
#include "foundation/kit/Placing.h"
#include "platform/files/Paths.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {

ApplicationExportWindow::ApplicationExportWindow(QWidget* parent, ApplicationKind kind)
    : PacketWindow(parent, applicationExport(kind).title)
    , m_kind(applicationExport(kind))
{
    // Before the window's first write its check and view find no file.
    setFirstWriteFolder({});
    QLabel* caption = layoutTitle(this, m_kind.title);
    caption->setObjectName(u"RzLabel1"_s);

    // A register is never cut by size, so no packet size is asked for; RzBitBtn2Click therefore
    // tests RzSpinEdit2 before reading it.
    const bool registers = m_kind.packetPerRegister;
    m_fields = new PacketFields(this, RzPanel2,
                                {.orders = m_kind.orderCount(),
                                 .packetSize = !registers,
                                 .departments = m_kind.departments,
                                 .dateCaption = u"Дата формирования пачек (описи) документов:"_s});
    for (QWidget* control : m_fields->controls())
        addLockable({control});
    // The year is passed as a function, so it follows the date field instead of being fixed while
    // the window is built.
    bindStartNumber(*m_fields->RzSpinEdit1, [this] { return yearText(); });
    if (m_fields->m_departments) {
        // While departments are picked only the panel works.
        connect(m_fields->m_departments, &DepartmentFilter::panelShown, this, [this](bool shown) { lock(shown); });
    }

    QLayout* buttons = addPacketButtons({.extra = registers ? u"Этикетка Список"_s : u"Этикетка Опись Список"_s,
                                         .extraName = registers ? u"RzBitBtn12"_s : u"RzBitBtn9"_s});

    const PacketGrids packetGrids = layOutColumns(caption, m_fields, buttons, u"Содержание пачки:"_s);
    DBGridEh1 = packetGrids.packets;
    DBGridEh2 = packetGrids.contents;
    // The grid beside the fields leaves the names less room than the wider windows do; room is
    // kept for a scroll bar.
    QList<GridColumn> contents = DBGridEh2->datasetModel()->columns();
    // The list is a copy, so the new width reaches the grid only through setColumns.
    contents.last().width = 240;
    DBGridEh2->setColumns(contents);
    resize(800, 508);
}

ApplicationExportWindow::~ApplicationExportWindow() = default;


// The date is set first because the start number is read for its year at the end. The tables are
// emptied before the window's own cursors open on them, so the grids start without packets.
void ApplicationExportWindow::formShow()
{
    m_fields->DBDateTimeEditEh1->setDate(today());
    WorkTables(programContext().databasePath()).clear();
    openWorkTables();
    if (m_fields->m_departments)
        m_fields->m_departments->reset();
    m_fields->RzComboBox1->setCurrentIndex(0);
    m_fields->RzComboBox2->setCurrentIndex(0);
    updatePacketButtons();
    // Read on opening and after a write: another date chosen between keeps the number.
    readStartNumber();
}

void ApplicationExportWindow::formClose()
{
    closeWorkTables();
    if (m_fields->m_departments)
        m_fields->m_departments->Dbf_otdel->close();
}

// The year is padded to four digits, so 987 gives "0987"; an invalid date gives an empty string.
QString ApplicationExportWindow::yearText() const
{
    const QDate date = m_fields->DBDateTimeEditEh1->date();
    return date.isValid() ? QString::number(date.year()).rightJustified(4, u'0') : QString();
}

void ApplicationExportWindow::endWriting()
{
    Dbf_s->first();
}

// Asked before writing, since the date goes into each packet's inventory and its year into the
// run.
bool ApplicationExportWindow::checkDate()
{
    return dateGiven(m_fields->DBDateTimeEditEh1, u"Дата формирования пачек\rдолжна быть указана."_s);
}

// The fields are read into plain values before the window is locked and its tables closed; a
// failed check leaves the packets formed earlier untouched.
void ApplicationExportWindow::RzBitBtn2Click()
{
    if (!m_fields->check())
        return;
    ApplicationSelection selection;
    selection.onlyMarked = m_fields->onlyMarked();
    selection.order = m_fields->order();
    selection.departments = m_fields->departments();
    ApplicationPacking packing;
    packing.startNumber = heldInRange(*m_fields->RzSpinEdit1);
    // Without the field packetSize keeps its default, which the forming does not use for
    // registers.
    if (m_fields->RzSpinEdit2)
        packing.packetSize = heldInRange(*m_fields->RzSpinEdit2);

    setBusy(true);
    // Guards run in reverse order of declaration: the tables are reopened first and the window is
    // released after that, also when the forming throws.
    const auto idle = qScopeGuard([this] { setBusy(false); });
    const QString base = programContext().databasePath();
    // The tables are written through cursors of their own and shown again from the first
    // packet, however the forming ends.
    closeWorkTables();
    // Runs from a destructor, possibly while another exception is on its way, when one escaping
    // from here would end the program; hence runGuarded.
    const auto reopen = qScopeGuard([this] {
        runGuarded(this, [this] {
            openWorkTables();
            Dbf_p->first();
        });
    });
    // Declared below the guard, so it is destroyed before the window opens its own cursors again.
    WorkTables tables(base);
    formApplicationPackets(m_kind, base, selection, packing, tables, [this] { processEvents(); });
}

// The grids' tables are posted before a second WorkTables reads them, so the files are written
// from what the user sees.
void ApplicationExportWindow::RzBitBtn7Click()
{
    if (!checkDate())
        return;
    postWorkTables();
    TPacketFile writer = packetFile();
    const QString base = programContext().databasePath();
    WorkTables tables(base);
    // The source keeps references to writer and tables, so both are declared before it and outlive
    // it. documents() makes a new object that the source then owns.
    ApplicationPacketSource source(m_kind, writer, tables, base, m_fields->DBDateTimeEditEh1->date(), currentPacket(),
                                   documents());
    PacketRun run;
    run.yearText = yearText();
    run.rememberFolder = m_kind.rememberFolder;
    writePackets(writer, source, run);
}

ApplicationPrintSettings ApplicationExportWindow::printSettings() const
{
    const ProgramContext& context = programContext();
    return {context.databasePath(), joinPath(context.programPath(), u"report"_s), m_fields->order(),
            m_fields->DBDateTimeEditEh1->text()};
}

void ApplicationExportWindow::RzBitBtn8Click()
{
    const QList<PacketRow> chosen = choosePrintedPackets();
    if (chosen.isEmpty())
        return;
    ApplicationPrint print(m_kind, printSettings(), programContext().databaseIni());
    // The registers of DSV-3 go into one preview, the other forms' packets one preview each.
    if (m_kind.packetPerRegister) {
        previewTogether(chosen, [&print](const PacketRow& packet, Report& report, bool first) {
            print.prepareDocuments(packet, report, first);
        });
    } else {
        // Each packet has a report of its own here, so each is prepared as the first one.
        previewEach(chosen,
                    [&print](const PacketRow& packet, Report& report) { print.prepareDocuments(packet, report, true); });
    }
}

// For every kind the chosen packets share one preview, and first tells prepareLabelSet which
// packet opens the report.
void ApplicationExportWindow::RzBitBtn9Click()
{
    const QList<PacketRow> chosen = choosePrintedPackets();
    if (chosen.isEmpty())
        return;
    ApplicationPrint print(m_kind, printSettings(), programContext().databaseIni());
    previewTogether(chosen, [&print](const PacketRow& packet, Report& report, bool first) {
        print.prepareLabelSet(packet, report, first);
    });
}

} // namespace vorn

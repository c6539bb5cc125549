/*
 * Turns the summary sheet of a chosen year, and of a quarter where the form has one, into a packet
 * that can be written to files and printed. The derived window supplies the years, the sheet and
 * the packet through virtual methods, while this base keeps the form, the checks and the order of
 * steps. Forming comes first: RzBitBtn2Click has formSheet fill the work tables and then remembers
 * the year and quarter. Writing and label printing use those remembered values, so a later change
 * in the year list does not alter them.
 */
#include "summary1996/SheetExportWindow.h"
#include "foundation/boxes/Boxes.h"

#include "export1996/PacketPrint1996.h"
#include "export2010/WorkTables.h"
#include "platform/files/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The label and inventory of a sheet read the packet row alone.
class PacketRowOnly final : public PrintSource {
public:
    void fillForms(const PacketRow&, bool, PrintDatasets&) override {}
};

} // namespace

SheetExportWindow::SheetExportWindow(QWidget* parent, const Frame& frame)
    : PacketWindow(parent, frame.title), m_sheetTemplate(frame.sheetTemplate), m_labelKind(frame.labelKind)
{
    QLabel* caption = layoutTitle(this, frame.title);
    caption->setObjectName(u"RzLabel1"_s);

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    RzComboBox1 = layoutList(fields, u"RzComboBox1"_s);
    form->addRow(u"Расчетный период:"_s, RzComboBox1);
    addLockable({RzComboBox1});
    if (frame.hasQuarter) {
        RzSpinEdit2 = layoutNumber(fields, u"RzSpinEdit2"_s, 0, 9, 0, Hold::InRange);
        form->addRow(u"Квартал:"_s, RzSpinEdit2);
        addLockable({RzSpinEdit2});
    }
    RzSpinEdit1 = layoutNumber(fields, u"RzSpinEdit1"_s, TPacketFile::kFirstStartNumber, TPacketFile::kLastStartNumber,
                               1, Hold::InRange);
    form->addRow(u"Начать нумерацию пачек с:"_s, RzSpinEdit1);
    // The lambda hands over the year selected at the moment of the call; at construction the list
    // is still empty.
    bindStartNumber(*RzSpinEdit1, [this] { return RzComboBox1->currentText(); });
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, fields);
    form->addRow(u"Дата формирования пачек документов:"_s, DBDateTimeEditEh1);
    addLockable({RzSpinEdit1, DBDateTimeEditEh1});

    QLayout* buttons = addPacketButtons({.extra = frame.labelCaption});

    const PacketGrids packetGrids = layOutColumns(caption, fields, buttons, u"Содержание пачки:"_s);
    DBGridEh1 = packetGrids.packets;
    DBGridEh2 = packetGrids.contents;
    DBGridEh2->setColumns({{u"npp"_s, u"№п/п"_s, 50}, {u"fio"_s, frame.contentsColumn, 400}});

    connectHandler(RzComboBox1, &QComboBox::activated, this, &SheetExportWindow::RzComboBox1Change);
}

SheetExportWindow::~SheetExportWindow() = default;

void SheetExportWindow::formShow()
{
    const QString base = programContext().databasePath();
    DBDateTimeEditEh1->setDate(today());
    const Years years = readYears(base);
    RzComboBox1->clear();
    RzComboBox1->addItems(years.years);
    // Adding items to an empty combo box makes the first one current, so the index is set
    // explicitly. With an empty `shown`, findText gives -1, no year is selected, and checkYear
    // refuses until one is picked.
    RzComboBox1->setCurrentIndex(RzComboBox1->findText(years.shown));
    WorkTables(base).clear();
    openWorkTables();
    updatePacketButtons();
    // setCurrentIndex does not emit activated, which answers a user's choice only, so the number
    // for the preselected year is read here.
    readStartNumber();
}

void SheetExportWindow::formClose()
{
    closeWorkTables();
}

QString SheetExportWindow::yearText() const
{
    return m_formedYear;
}

void SheetExportWindow::RzComboBox1Change()
{
    readStartNumber();
}

bool SheetExportWindow::checkDate()
{
    return dateGiven(DBDateTimeEditEh1, u"Дата формирования пачек\rдолжна быть указана."_s);
}

bool SheetExportWindow::checkYear()
{
    return !RzComboBox1->currentText().isEmpty() || refuse(u"Расчетный период\rдолжен быть указан."_s, RzComboBox1);
}

void SheetExportWindow::endWriting()
{
    Dbf_s->first();
}

void SheetExportWindow::RzBitBtn2Click()
{
    if (!checkDate() || !checkYear())
        return;
    const QString year = RzComboBox1->currentText();
    // A form without a quarter never creates RzSpinEdit2; the pointer stays null and 0 goes on as
    // the quarter.
    const int quarter = RzSpinEdit2 ? heldInRange(*RzSpinEdit2) : 0;
    const qint64 pachka = heldInRange(*RzSpinEdit1);

    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    closeWorkTables();
    // Guards run in reverse order of declaration: the tables are reopened first, then the busy
    // state ends, also when formSheet throws. The window's own tables stay closed while formSheet
    // fills them.
    const auto reopen = qScopeGuard([this] { openWorkTables(); });
    formSheet(programContext().databasePath(), year.toInt(), quarter, pachka);
    // Set only after formSheet returns, so an exception leaves the year and quarter of the
    // previous forming in place.
    m_formedYear = year;
    m_formedQuarter = QString::number(quarter);
}

void SheetExportWindow::RzBitBtn7Click()
{
    // The packet goes to the fund with the formation date in its inventory, so it is asked
    // for here as at forming.
    if (!checkYear() || !checkDate())
        return;
    postWorkTables();
    if (!currentPacket())
        return;
    const qint64 pachka = Dbf_p->asInteger(u"pachka"_s);
    TPacketFile writer = packetFile();
    const std::unique_ptr<PacketSource> source =
        packetSource(programContext().databasePath(), writer.employer(), pachka, DBDateTimeEditEh1->date());
    PacketRun run;
    // The year formed, not the one now in the list: after forming 2001 and then picking 2000, the
    // packet is still written under 2001.
    run.yearText = m_formedYear;
    run.choosePackets = false;
    writePackets(writer, *source, run);
}

void SheetExportWindow::RzBitBtn8Click()
{
    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    Report report;
    const QString packetDate = DBDateTimeEditEh1->text();
    // Without a packet row the number is 0 and the sheet is printed all the same.
    const qint64 pachka = Dbf_p->isEmpty() ? 0 : Dbf_p->asInteger(u"pachka"_s);
    printReport(report, m_sheetTemplate, this, [&](Report& printed) { fillSheet(printed, packetDate, pachka); });
}

void SheetExportWindow::RzBitBtn9Click()
{
    postWorkTables();
    if (!currentPacket())
        return;
    const qint64 pachka = Dbf_p->asInteger(u"pachka"_s);
    const QString base = programContext().databasePath();
    // The label needs a whole PacketRow, so the packets are read again and the one with the number
    // under the cursor is taken. The return after the first match keeps it to one preview; with no
    // match nothing is shown.
    for (const PacketRow& packet : WorkTables(base).packets()) {
        if (packet.pachka != pachka)
            continue;
        setBusy(true);
        const auto idle = qScopeGuard([this] { setBusy(false); });
        PacketRowOnly source;
        PacketPrint1996 print(*m_labelKind, source,
                              {.yearText = m_formedYear,
                               .quarterText = m_formedQuarter,
                               .packetDate = DBDateTimeEditEh1->text(),
                               .reportFolder = joinPath(programContext().programPath(), u"report"_s)},
                              programContext().programIni(), programContext().databaseIni());
        Report report;
        report.setShowThumbnails(true);
        print.prepare(packet, report);
        keepPainting();
        showPreview(report, this);
        return;
    }
}

} // namespace vorn

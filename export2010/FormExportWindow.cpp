/*
 * Forms the packets of SZV-6 or SPV-1 forms, writes them to files and prints them, with one button
 * handler for each job. The forming checks the fields, copies them into a Szv6Selection and fills
 * the work tables from the forms read for it. Those forms stay in m_forms, and the file write
 * draws on them together with the tables, so it needs a successful forming before it. Printing
 * works from the packets chosen for it and the current fields, not from m_forms. The lists read
 * when the window is shown are kept in m_lists for the forming.
 */
#include "export2010/FormExportWindow.h"
#include "forms/FormKinds.h"
#include "foundation/boxes/Boxes.h"

#include "export2010/PacketPrint.h"
#include "export2010/Szv6Forming.h"
#include "export2010/Szv6Packets.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A free function that takes the table as a parameter, because it supplies the base constructor's
// argument, when m_table is not yet set.
ExportWindow::Frame frameOf(FormTable table)
{
    return {.formingCaption = u"Сформировать пачки"_s,
            .yearCaption = u"Календарный год:"_s,
            .packetColumns = {{u"pkateg"_s, u"Категория"_s, 65},
                              GridColumn::numberColumn(u"pstrah"_s, u"Страховая"_s, 80, 2),
                              GridColumn::numberColumn(u"pnakop"_s, u"Накопительная"_s, 90, 2),
                              GridColumn::numberColumn(u"pstrah_upl"_s, u"Страховая уплата"_s, 100, 2),
                              GridColumn::numberColumn(u"pnakop_upl"_s, u"Накопительная уплата"_s, 120, 2)},
            // Only SZV-6 packets have the inventory ADV-6-2.
            .extraButtonCaption = table == FormTable::Szv6 ? u"Переформировать АДВ-6-2"_s : QString()};
}

} // namespace

FormExportWindow::FormExportWindow(QWidget* parent, const QString& title, FormTable table)
    : ExportWindow(parent, title, frameOf(table))
    , m_table(table)
{
    Period = layoutList(this, u"Period"_s);
    RzComboBox4 = layoutList(this, u"RzComboBox4"_s);
    RzComboBox6 = new CodeComboBox(u"RzComboBox6"_s, this);
    // Only SZV-6 packets take every kind of information at once.
    if (table == FormTable::Szv6)
        RzComboBox6->addCoded(u"ВСЕ"_s, u"ВСЕ"_s);
    RzComboBox6->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    RzComboBox6->addCoded(u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective);
    RzComboBox6->addCoded(u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling);
    addField(u"Отчетный период:"_s, Period);
    addField(u"Категория:"_s, RzComboBox4);
    addField(u"Тип сведений:"_s, RzComboBox6);
}

ExportWindow::Years FormExportWindow::showLists()
{
    m_lists = ExportLists::read(programContext().databasePath());
    RzComboBox4->clear();
    // The item for all categories is put in front, so index 0 exists even when the base has no
    // categories.
    RzComboBox4->addItems(QStringList{u"ВСЕ"_s} + m_lists.KategList);
    RzComboBox4->setCurrentIndex(0);
    Period->clear();
    // Nothing is preselected here or in the year list, so checkFields refuses a forming until the
    // user has chosen.
    RzComboBox6->setCurrentIndex(-1);
    return {m_lists.years, {}};
}

void FormExportWindow::RzComboBox3Change()
{
    Period->clear();
    Period->addItems(reportingPeriodsOf(programContext().databasePath(), RzComboBox3->currentText()));
    // Adding items to an empty combo box selects the first one; the selection is taken back so
    // that the user has to choose the period.
    Period->setCurrentIndex(-1);
    ExportWindow::RzComboBox3Change();
}

bool FormExportWindow::checkFields()
{
    if (!checkFrameFields())
        return false;
    if (RzComboBox3->currentText().isEmpty())
        return refuse(u"Календарный год\rдолжен быть указан."_s, RzComboBox3);
    if (Period->currentText().isEmpty())
        return refuse(u"Отчетный период\rдолжен быть указан."_s, Period);
    if (RzComboBox4->currentText().isEmpty())
        return refuse(u"Категория\rдолжна быть указана."_s, RzComboBox4);
    if (RzComboBox6->code().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox6);
    return true;
}

// Meant to be read after checkFields has passed: toInt would turn an empty year or period into 0
// without an error.
Szv6Selection FormExportWindow::selection() const
{
    Szv6Selection s;
    s.table = m_table;
    s.year = RzComboBox3->currentText().toInt();
    s.period = Period->currentText().toInt();
    s.category = RzComboBox4->currentText();
    s.kind = RzComboBox6->code();
    s.departments = chosenDepartments();
    s.onlyMarked = RzComboBox1->currentText() == u"ТОЛЬКО ОТМЕЧЕННЫХ"_s;
    s.order = order();
    return s;
}

FormOrder FormExportWindow::order() const
{
    // The index is the enum value, so the list's items have to stand in the order of FormOrder:
    // index 1 is Snils, index 2 Tabnum.
    return static_cast<FormOrder>(RzComboBox2->currentIndex());
}

bool FormExportWindow::adv62First() const
{
    return programContext().programIni().readBool(u"Memory"_s, u"Adv62_first"_s, false);
}

void FormExportWindow::RzBitBtn2Click()
{
    if (!checkFields())
        return;
    TPacketFile packetFiles = packetFile();
    if (!packetFiles.checkFileNameKeys())
        return;
    const Szv6Selection chosen = selection();
    // The Adv62_first setting counts for SZV-6 alone; for another table the flag is false whatever
    // the ini file holds.
    const Szv6Packing packing{chosen.year, chosen.period, heldInRange(*RzSpinEdit1),
                              heldInRange(*RzSpinEdit2),
                              m_table == FormTable::Szv6 && adv62First()};

    const QString refused = formPackets(chosen, packing, packetFileNames(packetFiles, RzComboBox3->currentText()));
    // Told once the window is idle again, over the empty packet list.
    if (!refused.isEmpty())
        warn(refused);
}

QString FormExportWindow::formPackets(const Szv6Selection& chosen, const Szv6Packing& packing,
                                      const PacketFileNames& fileNameOf)
{
    const QString base = programContext().databasePath();
    setBusy(true);
    // The locals go in reverse order: first tables, then closed, which opens the work tables
    // again, and idle last, so the window stops being busy only after its tables are reopened. The
    // same order holds when the reading or writing throws.
    const auto idle = qScopeGuard([this] { setBusy(false); });
    const ClosedWorkTables closed(*this);
    WorkTables tables(base);
    // The last forming's forms and its packets go before the new forms are read: two form sets
    // are never held at once, and a forming that fails leaves no packets without their forms.
    m_forms.reset();
    tables.clear();
    m_forms = Szv6FormSet::read(base, chosen);
    Szv6Forming forming(*m_forms, m_lists, packing);
    // Checked before anything is written, so a refused forming leaves the work tables empty.
    if (const std::vector<PersonTwiceInPacket> twice = forming.personsTwice(); !twice.empty()) {
        // The message is made while the forms still exist; once they are reset, RzBitBtn7Click
        // finds none and writes nothing.
        QString refused = personsTwiceMessage(twice);
        m_forms.reset();
        return refused;
    }
    PaintThrottle painting;
    forming.write(tables, fileNameOf, [&] { painting.paintIfDue(); });
    return {};
}

void FormExportWindow::RzBitBtn7Click()
{
    if (RzComboBox3->currentText().isEmpty()) {
        refuse(u"Расчетный период\rдолжен быть указан."_s, RzComboBox3);
        return;
    }
    if (!m_forms)
        return;
    // Done before the tables are read through a separate WorkTables, which could miss changes the
    // window has not yet posted.
    postWorkTables();
    TPacketFile writer = packetFile();
    const QString base = programContext().databasePath();
    WorkTables tables(base);
    Szv6PacketSource source(writer, tables, *m_forms, readLongServiceUnits(base), DBDateTimeEditEh1->date(),
                            currentPacket());
    PacketRun run;
    run.yearText = RzComboBox3->currentText();
    run.endMessage = PacketRun::EndMessage::WritingFinished;
    writePackets(writer, source, run);
}

void FormExportWindow::RzBitBtn8Click()
{
    const QList<PacketRow> chosen = choosePrintedPackets();
    if (chosen.isEmpty())
        return;
    const QString base = programContext().databasePath();

    PacketPrintSettings settings;
    settings.table = m_table;
    settings.order = order();
    settings.yearText = RzComboBox3->currentText();
    settings.periodText = Period->currentText();
    settings.packetDate = DBDateTimeEditEh1->text();
    settings.baseFolder = base;
    settings.reportFolder = joinPath(programContext().programPath(), u"report"_s);
    // One PacketPrint serves all the chosen packets; the settings are moved into it and must not
    // be used afterwards.
    PacketPrint print(std::move(settings), programContext().programIni(), programContext().databaseIni());

    previewEach(chosen, [&print](const PacketRow& packet, Report& report) { print.prepare(packet, report); });
}

} // namespace vorn

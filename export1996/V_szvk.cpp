/*
 * Lets the user form packets from SZV-K records, write them to files and print them. A forming
 * reads the chosen records into m_records and hands them to formSzvKPackets together with the
 * lists and the work tables. Writing and printing then draw on the same m_records and produce
 * nothing while it is empty. showLists refills the lists and drops the records, so a new forming
 * has to follow it. The formation date supplies the year.
 */
#include "export1996/V_szvk.h"
#include "forms/FormKinds.h"
#include "foundation/boxes/Boxes.h"

#include "export1996/SzvKForming.h"
#include "export1996/SzvKPackets.h"
#include "export1996/SzvKPrint.h"
#include "platform/files/Paths.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// This text is both put into the territorial list and compared with in selection(); if the two
// differed, the entry for all codes would be taken for a code of that name.
const QString kEveryCode = u"ВСЕ"_s;

// A free function because its result goes to the base constructor, before the members of TfV_szvk
// exist.
ExportWindow::Frame frame()
{
    ExportWindow::Frame f;
    f.formingCaption = u"Выгрузить"_s;
    f.printCaption = u"Печать пачек"_s;
    f.extraButtonCaption = u"Этикетка Опись Список"_s;
    f.packetColumns = {{u"pter_us"_s, u"Тер.усл."_s, 65},
                       GridColumn::numberColumn(u"pkoef"_s, u"Коэфф."_s, 50, 2)};
    return f;
}

} // namespace

TfV_szvk::TfV_szvk(QWidget* parent)
    : ExportWindow(parent, u"Выгрузка сведений о стаже СЗВ-К"_s, frame())
{
    setObjectName(u"fV_szvk"_s);
    RzComboBox6 = new CodeComboBox(u"RzComboBox6"_s, this);
    RzComboBox6->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    RzComboBox6->addCoded(u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective);
    RzComboBox6->addCoded(u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling);
    m_territorial = layoutList(this, u"RzComboBox3"_s);
    addField(u"Тип сведений:"_s, RzComboBox6);
    addField(u"Территор.условия:"_s, m_territorial);
}

// Returns an empty Years, as there is no year list to fill.
ExportWindow::Years TfV_szvk::showLists()
{
    m_lists = Export1996Lists::read(programContext().databasePath(), Forms1996::SzvK);
    // From here until the next forming there is nothing to write or print.
    m_records.reset();
    RzComboBox6->setCurrentIndex(0);
    m_territorial->clear();
    // The first entry of TerUsList gives way to kEveryCode: a list of x, A, B is shown as ВСЕ, A,
    // B. An empty list leaves ВСЕ alone, since mid(1) of it is empty too.
    m_territorial->addItems(QStringList{kEveryCode} + m_lists.TerUsList.mid(1));
    m_territorial->setCurrentIndex(0);
    return {};
}

// An invalid date gives an empty text, where converting its year would give "0".
QString TfV_szvk::yearText() const
{
    const QDate date = DBDateTimeEditEh1->date();
    return date.isValid() ? QString::number(date.year()) : QString();
}

// The frame's own fields come first, and the first field that fails ends the check.
bool TfV_szvk::checkFields()
{
    if (!checkFrameFields())
        return false;
    if (m_territorial->currentText().isEmpty())
        return refuse(u"Территориальные условия\rдолжны быть указаны."_s, m_territorial);
    if (RzComboBox6->currentIndex() < 0)
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox6);
    return true;
}

SzvKSelection TfV_szvk::selection() const
{
    SzvKSelection s;
    s.kind = RzComboBox6->code();
    // For ВСЕ the territorial code keeps its default value, which stands for no restriction.
    if (m_territorial->currentText() != kEveryCode)
        s.territorial = m_territorial->currentText();
    s.departments = chosenDepartments();
    s.onlyMarked = RzComboBox1->currentText() == u"ТОЛЬКО ОТМЕЧЕННЫХ"_s;
    // The index is cast as it is, so the entries of RzComboBox2 must stand in the order of the
    // FormOrder values.
    s.order = static_cast<FormOrder>(RzComboBox2->currentIndex());
    return s;
}

void TfV_szvk::RzBitBtn2Click()
{
    if (!checkFields())
        return;
    const QString base = programContext().databasePath();
    const SzvKSelection chosen = selection();
    const PacketCutting cutting{heldInRange(*RzSpinEdit1), heldInRange(*RzSpinEdit2)};

    setBusy(true);
    // Clears the busy state on whichever way the function is left, an exception included.
    const auto idle = qScopeGuard([this] { setBusy(false); });
    // Emptied before the read, so a read that throws leaves no earlier records behind, and the old
    // and new sets are not held in memory together.
    m_records.reset();
    m_records = SzvKRecords::read(base, chosen);
    // Declared before `tables` and therefore destroyed after it.
    const ClosedWorkTables closed(*this);
    WorkTables tables(base);
    PaintThrottle painting;
    formSzvKPackets(*m_records, m_lists, cutting, tables, [&] { painting.paintIfDue(); });
    // One box for all, however many: the packets are formed all the same.
    const QStringList bare = organisationsWithoutPeriods(*m_records, m_lists);
    if (!bare.isEmpty())
        warn(u"Предупреждение. У организаций нет периодов работы, обязательных по формату ПФР "
             u"(ВсеПериодыРаботы):\r"_s
             + bare.join(u'\r'));
}

void TfV_szvk::RzBitBtn7Click()
{
    // The date is written into every packet and names its year: one emptied since the forming
    // is refused here.
    if (!dateGiven(DBDateTimeEditEh1, u"Дата формирования пачек\rдолжна быть указана."_s))
        return;
    // Taken once and used both for the packets and for the run's year, so the two agree.
    const QDate formationDate = DBDateTimeEditEh1->date();
    if (!m_records)
        return;
    postWorkTables();
    TPacketFile writer = packetFile();
    const QString base = programContext().databasePath();
    WorkTables tables(base);
    SzvKPacketSource source(writer, tables, *m_records, readLongServiceUnits(base), formationDate, currentPacket());
    PacketRun run;
    run.yearText = QString::number(formationDate.year());
    run.endMessage = PacketRun::EndMessage::PacketsWritten;
    writePackets(writer, source, run);
}

// Year and date are those in the date field at the moment of printing, not those of the forming.
PacketPrint1996 TfV_szvk::packetPrint(const PacketPrintKind& kind, PrintSource& source) const
{
    return PacketPrint1996(kind, source,
                           {.yearText = yearText(),
                            .packetDate = DBDateTimeEditEh1->text(),
                            .reportFolder = joinPath(programContext().programPath(), u"report"_s)},
                           programContext().programIni(), programContext().databaseIni());
}

void TfV_szvk::RzBitBtn8Click()
{
    printChosenPackets(szvkFormPrintKind(), Previews::EachPacket);
}

void TfV_szvk::RzBitBtn9Click()
{
    printChosenPackets(szvkLabelPrintKind(), Previews::Together);
}

void TfV_szvk::printChosenPackets(const PacketPrintKind& kind, Previews previews)
{
    if (!m_records)
        return;
    const QList<PacketRow> chosen = choosePrintedPackets();
    if (chosen.isEmpty())
        return;
    SzvKPrintSource source(*m_records, programContext().databasePath());
    // One object serves all the chosen packets; the callbacks below hold it by reference, so they
    // must not be called after this function returns.
    PacketPrint1996 print = packetPrint(kind, source);
    if (previews == Previews::EachPacket) {
        previewEach(chosen, [&print](const PacketRow& packet, Report& report) { print.prepare(packet, report); });
        return;
    }
    // With three packets the first is prepared with new pages and the other two are appended to
    // the same report.
    previewTogether(chosen, [&print](const PacketRow& packet, Report& report, bool first) {
        print.prepare(packet, report, first ? PacketPrint1996::Pages::New : PacketPrint1996::Pages::Appended);
    });
}

} // namespace vorn

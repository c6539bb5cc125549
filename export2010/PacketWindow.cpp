/*
 * Drives the common part of a packet export window: it opens the two work tables, keeps the
 * persons table filtered to the packet under the cursor, and builds the grids and buttons that act
 * on them. A move in the packet table reaches Dbf_pAfterScroll, which stores the packet number
 * that the filter then reads. Long work goes between setBusy(true) and setBusy(false), and
 * releasing the lock also recomputes which buttons may be used. The scroll handler, the current
 * packet and the packet buttons all depend on m_workTablesOpen, so the order in which opening and
 * closing change it matters.
 */
#include "export2010/PacketWindow.h"

#include "export2010/CheckPacket.h"
#include "export2010/WorkTables.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace vorn {

PacketWindow::PacketWindow(QWidget* parent, const QString& title)
    : WorkingWindow(parent)
    , Dbf_p(new DbfDataset(this))
    , Dbf_s(new DbfDataset(this))
    , RzPanel2(new BusyPanel(u"RzPanel2"_s, this))
    , m_writeFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
{
    Dbf_p->setObjectName(u"Dbf_p"_s);
    Dbf_s->setObjectName(u"Dbf_s"_s);
    setWindowTitle(title);
    // Connected before any table is open; the handler ignores scrolls until openWorkTables sets
    // the flag.
    connectHandler(Dbf_p, &Dataset::afterScroll, this, &PacketWindow::Dbf_pAfterScroll);
}

PacketWindow::~PacketWindow() = default;

// Built anew at each call, so it takes the program context as it stands at that moment.
TPacketFile PacketWindow::packetFile()
{
    const ProgramContext& context = programContext();
    return TPacketFile(context.databaseIni(), context.programIni(), context.programPath(), context.version(),
                       m_dialogs);
}

void PacketWindow::writePackets(TPacketFile& writer, PacketSource& source, const PacketRun& run)
{
    const PacketRunResult result = writer.WritePackets(source, *this, run);
    // A run that gives no folder leaves the previous one, so the check and view go on looking
    // where they did.
    if (!result.folder.isEmpty())
        m_writeFolder = result.folder;
    if (!result.written.isEmpty())
        readStartNumber();
}

// Keeps the address of the edit, which must outlive its use here. The function must not be empty,
// since readStartNumber calls it without a test.
void PacketWindow::bindStartNumber(NumberEdit& startNumber, std::function<QString()> shownYear)
{
    m_startNumber = &startNumber;
    m_shownYear = std::move(shownYear);
}

void PacketWindow::readStartNumber()
{
    if (!m_startNumber)
        return;
    // Without a start number from the counter, the edit keeps the value it shows.
    if (const std::optional<int> start = packetFile().startNumber(m_shownYear()))
        m_startNumber->setValue(*start);
}

void PacketWindow::openWorkTables()
{
    openBaseTable(*Dbf_p, u"vygr_p.dbf"_s);
    openBaseTable(*Dbf_s, u"vygr_s.dbf"_s);
    // Set only after both tables have opened. Scrolls during the opening were ignored, so the
    // handler is called by hand below to show the first packet's persons.
    m_workTablesOpen = true;
    Dbf_s->setFiltered(true);
    Dbf_pAfterScroll();
}

void PacketWindow::closeWorkTables()
{
    // Posting comes first, while the tables are still open; the flag then drops before they close,
    // so a scroll caused by closing touches neither table.
    postWorkTables();
    m_workTablesOpen = false;
    Dbf_s->setFiltered(false);
    Dbf_p->close();
    Dbf_s->close();
}

void PacketWindow::postWorkTables()
{
    for (Dataset* table : {static_cast<Dataset*>(Dbf_p), static_cast<Dataset*>(Dbf_s)}) {
        if (table->isOpen() && table->state() != Dataset::State::Browse)
            table->post();
    }
}

void PacketWindow::Dbf_pAfterScroll()
{
    if (!m_workTablesOpen)
        return;
    // Must be set before the filter is applied: the lambda captures the window, not the number,
    // and reads this member whenever a row is tested. With packet 7 current, only persons whose
    // pachka is 7 pass; with no packets the number is 0.
    m_currentPachka = Dbf_p->isEmpty() ? 0 : Dbf_p->asInteger(u"pachka"_s);
    Dbf_s->setFilter([this](const Dataset& row) { return row.asInteger(u"pachka"_s) == m_currentPachka; });
    Dbf_s->first();
}

std::optional<DbfDataset::Bookmark> PacketWindow::currentPacket() const
{
    if (!m_workTablesOpen || Dbf_p->isEmpty() || Dbf_p->eof())
        return std::nullopt;
    return Dbf_p->bookmark();
}

// The file is named anew each time: another year chosen since the write finds nothing.
QString PacketWindow::currentPacketFile()
{
    // No folder: not even a file of the name in the working folder is taken.
    if (m_writeFolder.isEmpty())
        return {};
    // Stays unset when no packet is current, and writtenPacketFile is still called with it.
    std::optional<qint64> number;
    if (currentPacket())
        number = Dbf_p->asInteger(u"pachka"_s);
    return writtenPacketFile(packetFile(), m_writeFolder, yearText(), number);
}

void PacketWindow::RzBitBtn10Click()
{
    checkWrittenPacket(currentPacketFile(), this, [this](bool busy) { setBusy(busy); });
}

void PacketWindow::RzBitBtn11Click()
{
    viewWrittenPacket(currentPacketFile(), this);
}

QList<PacketRow> PacketWindow::choosePrintedPackets()
{
    // The packets below are read through a separate WorkTables over the database folder, not
    // through Dbf_p, so a mark still being edited has to be stored first.
    postWorkTables();
    const PacketChoice choice = dialogs().choosePackets(u"Какие пачки распечатывать?"_s);
    const std::optional<DbfDataset::Bookmark> current = currentPacket();
    QList<PacketRow> chosen;
    for (const PacketRow& packet : WorkTables(programContext().databasePath()).packets()) {
        if (isChosen(packet, choice, current))
            chosen.append(packet);
    }
    if (chosen.isEmpty())
        dialogs().warn(u"Нет пачек для выгрузки!"_s);
    return chosen;
}

void PacketWindow::previewEach(const QList<PacketRow>& packets,
                               const std::function<void(const PacketRow&, Report&)>& prepare)
{
    setBusy(true);
    // Releases the lock on every way out, also when prepare or the preview throws.
    const auto idle = qScopeGuard([this] { setBusy(false); });
    // One report serves all the packets and this loop does not clear it, so prepare must replace
    // what the packet before put there.
    Report report;
    report.setShowThumbnails(true);
    for (const PacketRow& packet : packets) {
        prepare(packet, report);
        keepPainting();
        showPreview(report, this);
        keepPainting();
    }
}

void PacketWindow::previewTogether(const QList<PacketRow>& packets,
                                   const std::function<void(const PacketRow&, Report&, bool first)>& prepare)
{
    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    Report report;
    report.setShowThumbnails(true);
    // For three packets prepare gets true, false, false, and a single preview follows. The list
    // should not be empty, because the preview opens even if nothing was prepared.
    bool first = true;
    for (const PacketRow& packet : packets) {
        prepare(packet, report, first);
        first = false;
        keepPainting();
    }
    showPreview(report, this);
    keepPainting();
}

Button* PacketWindow::addButton(QLayout* layout, const QString& name, const QString& caption, bool packetButton)
{
    auto* button = new Button(name, caption, this);
    layout->addWidget(button);
    // A packet button enters both lists: releasing the lock enables it with the rest, then
    // updatePacketButtons turns it off again if there are no packets.
    m_lockable << button;
    if (packetButton)
        m_packetButtons << button;
    return button;
}

QLayout* PacketWindow::addPacketButtons(const ButtonCaptions& captions)
{
    // Has no parent yet; the caller must place it in the window's layout, as layOutColumns does.
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const auto button = [&](const QString& name, const QString& text, auto handler, bool packetButton) {
        connectHandler(addButton(layout, name, text, packetButton), &QPushButton::clicked, this, handler);
    };
    // The forming and the exit are not packet buttons, so they stay usable while the packet table
    // is empty.
    button(u"RzBitBtn2"_s, captions.forming, [this] { RzBitBtn2Click(); }, false);
    button(u"RzBitBtn7"_s, u"Запись пачек в файлы"_s, [this] { RzBitBtn7Click(); }, true);
    button(u"RzBitBtn8"_s, captions.print, [this] { RzBitBtn8Click(); }, true);
    if (!captions.extra.isEmpty())
        button(captions.extraName, captions.extra, [this] { RzBitBtn9Click(); }, true);
    button(u"RzBitBtn10"_s, u"Проверка пачки"_s, [this] { RzBitBtn10Click(); }, true);
    button(u"RzBitBtn11"_s, u"Просмотр пачки в XML"_s, [this] { RzBitBtn11Click(); }, true);
    button(u"RzBitBtn1"_s, u"Выход"_s, [this] { leave(); }, false);
    return layout;
}

QList<GridColumn> PacketWindow::packetColumns()
{
    return {GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22), {u"pachka"_s, u"Пачка"_s, 50},
            {u"kol"_s, u"Количество"_s, 70}, {u"doc"_s, u"Документ"_s, 70}};
}

// The parameter packetColumns hides the static method of that name here. The contents grid has
// stretch 2, so a packetStretch of 1 gives the packets about a third of the shared height.
PacketWindow::PacketGrids PacketWindow::addPacketGrids(QBoxLayout* layout, QList<GridColumn> packetColumns,
                                                       const QString& contentsCaption, int packetStretch)
{
    auto* packets = new DataGrid(u"DBGridEh1"_s, this);
    packets->setColumns(std::move(packetColumns));
    packets->setDataset(Dbf_p);
    auto* contents = new DataGrid(u"DBGridEh2"_s, this);
    contents->setColumns({{u"npp"_s, u"№п/п"_s, 50}, {u"fio"_s, u"Фамилия Имя Отчество"_s, 400}});
    contents->setDataset(Dbf_s);
    layout->addWidget(new QLabel(u"Список пачек:"_s, this));
    layout->addWidget(packets, packetStretch);
    layout->addWidget(new QLabel(contentsCaption, this));
    layout->addWidget(contents, 2);
    addLockable({packets, contents});
    return {packets, contents};
}

PacketWindow::PacketGrids PacketWindow::layOutColumns(QWidget* caption, QWidget* fields, QLayout* buttons,
                                                      const QString& contentsCaption)
{
    auto* grids = new QVBoxLayout;
    const PacketGrids packetGrids = addPacketGrids(grids, packetColumns(), contentsCaption, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(fields);
    left->addLayout(buttons);
    // Takes the spare height, keeping fields and buttons at the top; spare width goes to the
    // grids, which alone have a stretch in the row.
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(grids, 1);
    // Becomes the window's own layout. Qt accepts only one per widget, so this method is to be
    // called once, in a window without a layout.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(columns, 1);
    return packetGrids;
}

void PacketWindow::addLockable(std::initializer_list<QWidget*> controls)
{
    m_lockable << QList<QWidget*>(controls);
}

void PacketWindow::lock(bool locked)
{
    for (QWidget* control : std::as_const(m_lockable))
        control->setEnabled(!locked);
    // Order matters: everything was just enabled, the packet buttons are then corrected, and the
    // window's own hook runs last so that its choices stand.
    if (!locked) {
        updatePacketButtons();
        controlsReleased();
    }
}

void PacketWindow::updatePacketButtons()
{
    const bool packets = m_workTablesOpen && !Dbf_p->isEmpty();
    for (Button* button : std::as_const(m_packetButtons))
        button->setEnabled(packets);
}

// Calls are not counted: a single setBusy(false) enables the controls however many times true was
// passed, so an inner step that releases the lock releases it for the outer one too.
void PacketWindow::setBusy(bool busy)
{
    if (busy) {
        lock(true);
        RzPanel2->start();
    } else {
        RzPanel2->finish();
        lock(false);
    }
}

void PacketWindow::processEvents()
{
    // Whether a call paints is left to m_painting, so a caller need not space its calls.
    m_painting.paintIfDue();
}

} // namespace vorn

/*
 * Builds the common frame of a packet export window and drives it through showing, batch writing
 * and closing. The constructor assembles the fields, buttons and grids from a Frame and leaves the
 * year list null when the Frame gives it no caption, so the other methods test for it. On showing,
 * the work tables are emptied and opened before the derived window supplies its lists through
 * showLists. During a batch write beginWriting freezes the grids, the calls for packets and
 * documents move the bars of WritingPanel, and endWriting restores the grids and the current
 * packet.
 */
#include "export2010/ExportWindow.h"

#include "export2010/PacketFields.h"
#include "export2010/WorkTables.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/DepartmentFilter.h"
#include "foundation/kit/Placing.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {

// The panel "Запись пачек": the packet now written, a bar over the packets and a bar over the
// documents of the current packet.
class WritingPanel : public QFrame {
public:
    explicit WritingPanel(QWidget* parent)
        : QFrame(parent)
        , Lab_pach(new QLabel(this))
        , RzProgressBar1(new QProgressBar(this))
        , RzProgressBar2(new QProgressBar(this))
        , m_packets(RzProgressBar1)
        , m_documents(RzProgressBar2)
    {
        setObjectName(u"RzPanel4"_s);
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(2);
        setAutoFillBackground(true);
        QLabel* title = layoutTitle(this, u"Запись пачек"_s);
        Lab_pach->setObjectName(u"Lab_pach"_s);
        Lab_pach->setAlignment(Qt::AlignCenter);
        RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
        RzProgressBar2->setObjectName(u"RzProgressBar2"_s);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(title);
        layout->addWidget(Lab_pach);
        layout->addWidget(RzProgressBar1);
        layout->addWidget(RzProgressBar2);
        resize(420, 130);
        // A child widget left alone would appear together with its window, so the panel is hidden
        // explicitly until start shows it.
        hide();
    }

    void start(const QString& label, int packets)
    {
        Lab_pach->setText(label);
        // The place is worked out at each start because the window may have been resized since: in
        // a window of 1000 by 700 the panel of 420 by 130 goes to (290, 285).
        if (const QWidget* parent = parentWidget())
            move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
        show();
        raise();
        m_documents.start();
        m_packets.start(packets);
    }

    // A packet of a few documents must not paint for each: its start waits for the throttle.
    void startPacket(const QString& label, int documents)
    {
        Lab_pach->setText(label);
        m_documents.count(0, documents);
    }

    void stepDocument() { m_documents.stepWithinRun(); }
    void stepPacket() { m_packets.step(); }

    // Hidden first: a bar given its last value while shown paints at once, for nothing.
    void finish()
    {
        hide();
        m_packets.finish();
        m_documents.finish();
    }

private:
    QLabel* Lab_pach;
    QProgressBar* RzProgressBar1;
    QProgressBar* RzProgressBar2;
    // Declared after the bars, because members are initialised in the order of declaration and
    // each meter is built from its bar.
    ProgressMeter m_packets;
    ProgressMeter m_documents;
};

ExportWindow::ExportWindow(QWidget* parent, const QString& title, const Frame& frame)
    : PacketWindow(parent, title)
{
    QLabel* caption = layoutTitle(this, title);
    caption->setObjectName(u"RzLabel1"_s);

    // The fields with the buttons under them on the left, the grids on the right.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildFields(frame.yearCaption));
    left->addWidget(buildButtons(frame));
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(buildGrids(frame.packetColumns), 1);
    layout->addLayout(columns, 1);
    RzPanel4 = new WritingPanel(this);

    // The signal activated comes only from a choice by the user, so filling the list in formShow
    // does not call the handler. The pointer names a virtual method, so a derived window's
    // override is what runs.
    if (RzComboBox3)
        connectHandler(RzComboBox3, &QComboBox::activated, this, &ExportWindow::RzComboBox3Change);
}

ExportWindow::~ExportWindow() = default;

// Runs while RzComboBox3 is still null; the year lookup given to bindStartNumber tests the pointer
// when it is called, not when it is bound, and so finds the list created further down.
QWidget* ExportWindow::buildFields(const QString& yearCaption)
{
    m_fields = new PacketFields(this, RzPanel2, {});
    RzComboBox1 = m_fields->RzComboBox1;
    RzSpinEdit1 = m_fields->RzSpinEdit1;
    // The year list where the window has one, else the year its files are named with.
    bindStartNumber(*RzSpinEdit1, [this] { return RzComboBox3 ? RzComboBox3->currentText() : yearText(); });
    RzComboBox2 = m_fields->RzComboBox2;
    RzSpinEdit2 = m_fields->RzSpinEdit2;
    DBDateTimeEditEh1 = m_fields->DBDateTimeEditEh1;
    // While departments are picked only the panel works.
    connect(m_fields->m_departments, &DepartmentFilter::panelShown, this, [this](bool shown) { lock(shown); });
    for (QWidget* control : m_fields->controls())
        addLockable({control});
    if (!yearCaption.isEmpty()) {
        RzComboBox3 = layoutList(m_fields, u"RzComboBox3"_s);
        addField(yearCaption, RzComboBox3);
    }
    return m_fields;
}

// Needs m_fields, so it can be called only after buildFields has created it; a derived constructor
// qualifies, and its rows come below the year.
void ExportWindow::addField(const QString& label, QWidget* field)
{
    m_fields->addRow(label, field);
    addLockable({field});
}

bool ExportWindow::checkFrameFields()
{
    return m_fields->check();
}

QWidget* ExportWindow::buildGrids(QList<GridColumn> packetColumns)
{
    auto* grids = new QWidget(this);
    auto* layout = new QVBoxLayout(grids);
    // The qualified name is needed because the parameter hides the inherited function of the same
    // name.
    QList<GridColumn> columns = PacketWindow::packetColumns();
    columns.append({u"ptip_sved"_s, u"Тип свед."_s, 60});
    columns.append(std::move(packetColumns));
    const PacketGrids packetGrids = addPacketGrids(layout, std::move(columns), u"Содержание пачки:"_s, 3);
    DBGridEh1 = packetGrids.packets;
    DBGridEh2 = packetGrids.contents;
    return grids;
}

QWidget* ExportWindow::buildButtons(const Frame& frame)
{
    auto* buttons = new QWidget(this);
    buttons->setLayout(addPacketButtons(
        {.forming = frame.formingCaption, .print = frame.printCaption, .extra = frame.extraButtonCaption}));
    return buttons;
}

void ExportWindow::formShow()
{
    DBDateTimeEditEh1->setDate(today());
    const QString base = programContext().databasePath();
    WorkTables(base).clear();
    openWorkTables();

    const Years years = showLists();
    if (RzComboBox3) {
        RzComboBox3->clear();
        RzComboBox3->addItems(years.years);
        // findText gives -1 for a year that is not in the list, which leaves the list with nothing
        // selected.
        RzComboBox3->setCurrentIndex(RzComboBox3->findText(years.chosen));
    }
    RzComboBox2->setCurrentIndex(0);

    m_fields->m_departments->reset();
    updatePacketButtons();
    readStartNumber();
}

void ExportWindow::formClose()
{
    closeWorkTables();
    m_fields->m_departments->Dbf_otdel->close();
}

ExportWindow::ClosedWorkTables::ClosedWorkTables(ExportWindow& window)
    : m_window(window)
{
    m_window.closeWorkTables();
}

ExportWindow::ClosedWorkTables::~ClosedWorkTables()
{
    // Destructors are noexcept by default, so an exception that left this one would end the
    // program; the reopening is therefore run through runGuarded.
    runGuarded(&m_window, [this] {
        m_window.openWorkTables();
        m_window.updatePacketButtons();
    });
}

QString ExportWindow::yearText() const
{
    return RzComboBox3 ? RzComboBox3->currentText() : QString();
}

void ExportWindow::RzComboBox3Change()
{
    readStartNumber();
}

std::optional<QList<qint64>> ExportWindow::chosenDepartments() const
{
    return m_fields->departments();
}

void ExportWindow::beginWriting(const QString& label, int packetCount)
{
    DBGridEh1->freeze();
    DBGridEh2->freeze();
    m_writingFrom = currentPacket();
    RzPanel4->start(label, packetCount);
}

void ExportWindow::beginPacket(const QString& label, int documentCount)
{
    RzPanel4->startPacket(label, documentCount);
}

void ExportWindow::documentWritten()
{
    RzPanel4->stepDocument();
}

void ExportWindow::packetWritten()
{
    RzPanel4->stepPacket();
}

// Has to follow each beginWriting: until it runs, both grids stay frozen and the writing panel
// stays up.
void ExportWindow::endWriting()
{
    DBGridEh1->thaw();
    DBGridEh2->thaw();
    // With no packet remembered, or with a bookmark that can no longer be reached, the first
    // packet becomes current.
    if (!m_writingFrom || !Dbf_p->gotoBookmark(*m_writingFrom))
        Dbf_p->first();
    Dbf_s->first();
    RzPanel4->finish();
    keepPainting();
}

} // namespace vorn

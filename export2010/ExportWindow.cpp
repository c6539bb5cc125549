#include "export2010/ExportWindow.h"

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
        hide();
    }

    void start(const QString& label, int packets)
    {
        Lab_pach->setText(label);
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

    void stepDocument() { m_documents.step(); }
    void stepPacket() { m_packets.step(); }

    void finish()
    {
        m_packets.finish();
        m_documents.finish();
        hide();
    }

private:
    QLabel* Lab_pach;
    QProgressBar* RzProgressBar1;
    QProgressBar* RzProgressBar2;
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

    if (RzComboBox3)
        connectHandler(RzComboBox3, &QComboBox::activated, this, &ExportWindow::RzComboBox3Change);
}

ExportWindow::~ExportWindow() = default;

QWidget* ExportWindow::buildFields(const QString& yearCaption)
{
    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    m_fields = form;
    RzComboBox1 = layoutList(fields, u"RzComboBox1"_s, {u"ПОЛНЫМ СПИСКОМ"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s});
    RzSpinEdit1 = layoutNumber(fields, u"RzSpinEdit1"_s, TPacketFile::kFirstStartNumber, TPacketFile::kLastStartNumber, 1,
                               Hold::InRange);
    RzComboBox2 = layoutList(fields, u"RzComboBox2"_s,
                             {u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"СТРАХОВОЙ НОМЕР"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s});
    RzSpinEdit2 = layoutNumber(fields, u"RzSpinEdit2"_s, 1, 200, 200, Hold::InRange);
    m_departments = new DepartmentFilter(this, fields, RzPanel2,
                                         {u"RzBitBtn3"_s, {u"RzBitBtn4"_s, u"RzBitBtn5"_s, u"RzBitBtn6"_s}});
    // While departments are picked only the panel works.
    connect(m_departments, &DepartmentFilter::panelShown, this, [this](bool shown) { lock(shown); });
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, fields);

    form->addRow(u"Вид выгрузки:"_s, RzComboBox1);
    form->addRow(u"Начать нумерацию пачек с:"_s, RzSpinEdit1);
    form->addRow(u"Сортировка по:"_s, RzComboBox2);
    form->addRow(u"Количество в пачке:"_s, RzSpinEdit2);
    form->addRow(m_departments);
    form->addRow(u"Дата формирования пачек документов:"_s, DBDateTimeEditEh1);
    addLockable({RzComboBox1, RzSpinEdit1, RzComboBox2, RzSpinEdit2, m_departments, DBDateTimeEditEh1});
    if (!yearCaption.isEmpty()) {
        RzComboBox3 = layoutList(fields, u"RzComboBox3"_s);
        form->addRow(yearCaption, RzComboBox3);
        addLockable({RzComboBox3});
    }
    return fields;
}

void ExportWindow::addField(const QString& label, QWidget* field)
{
    m_fields->addRow(label, field);
    addLockable({field});
}

bool ExportWindow::checkFrameFields()
{
    if (RzComboBox1->currentText().isEmpty())
        return refuse(u"Вид выгрузки\rдолжен быть указан."_s, RzComboBox1);
    if (RzComboBox2->currentText().isEmpty())
        return refuse(u"Сортировка\rдолжна быть указана."_s, RzComboBox2);
    if (!DBDateTimeEditEh1->date().isValid())
        return refuse(u"Дата формирования пачек\rдолжна быть указана."_s, DBDateTimeEditEh1);
    return true;
}

QList<PacketRow> ExportWindow::choosePrintedPackets()
{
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

void ExportWindow::previewEach(const QList<PacketRow>& packets,
                               const std::function<void(const PacketRow&, Report&)>& prepare)
{
    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    Report report;
    report.setShowThumbnails(true);
    for (const PacketRow& packet : packets) {
        prepare(packet, report);
        keepPainting();
        showPreview(report, this);
        keepPainting();
    }
}

void ExportWindow::previewTogether(const QList<PacketRow>& packets,
                                   const std::function<void(const PacketRow&, Report&, bool first)>& prepare)
{
    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    Report report;
    report.setShowThumbnails(true);
    bool first = true;
    for (const PacketRow& packet : packets) {
        prepare(packet, report, first);
        first = false;
        keepPainting();
    }
    showPreview(report, this);
    keepPainting();
}

QWidget* ExportWindow::buildGrids(QList<GridColumn> packetColumns)
{
    auto* grids = new QWidget(this);
    auto* layout = new QVBoxLayout(grids);
    QList<GridColumn> columns = {GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22), {u"pachka"_s, u"Пачка"_s, 50},
                                 {u"kol"_s, u"Количество"_s, 70}, {u"doc"_s, u"Документ"_s, 70},
                                 {u"ptip_sved"_s, u"Тип свед."_s, 60}};
    columns.append(std::move(packetColumns));
    const PacketGrids packetGrids = addPacketGrids(layout, std::move(columns), u"Содержание пачки:"_s, 3);
    DBGridEh1 = packetGrids.packets;
    DBGridEh2 = packetGrids.contents;
    return grids;
}

QWidget* ExportWindow::buildButtons(const Frame& frame)
{
    auto* buttons = new QWidget(this);
    auto* layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    connectHandler(addButton(layout, u"RzBitBtn2"_s, frame.formingCaption), &QPushButton::clicked, this,
                   [this] { RzBitBtn2Click(); });
    Button* write = addButton(layout, u"RzBitBtn7"_s, u"Запись пачек в файлы"_s, true);
    connectHandler(write, &QPushButton::clicked, this, [this] { RzBitBtn7Click(); });
    Button* print = addButton(layout, u"RzBitBtn8"_s, frame.printCaption, true);
    connectHandler(print, &QPushButton::clicked, this, [this] { RzBitBtn8Click(); });
    if (!frame.extraButtonCaption.isEmpty()) {
        Button* rebuild = addButton(layout, u"RzBitBtn9"_s, frame.extraButtonCaption, true);
        connectHandler(rebuild, &QPushButton::clicked, this, [this] { RzBitBtn9Click(); });
    }
    Button* check = addButton(layout, u"RzBitBtn10"_s, u"Проверка пачки"_s, true);
    connectHandler(check, &QPushButton::clicked, this, &ExportWindow::RzBitBtn10Click);
    Button* view = addButton(layout, u"RzBitBtn11"_s, u"Просмотр пачки в XML"_s, true);
    connectHandler(view, &QPushButton::clicked, this, &ExportWindow::RzBitBtn11Click);
    connectHandler(addButton(layout, u"RzBitBtn1"_s, u"Выход"_s), &QPushButton::clicked, this, &ExportWindow::leave);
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
        RzComboBox3->setCurrentIndex(RzComboBox3->findText(years.chosen));
    }
    RzComboBox2->setCurrentIndex(0);

    m_departments->reset();
    updatePacketButtons();
    readStartNumber(*RzSpinEdit1, yearText());
}

void ExportWindow::formClose()
{
    closeWorkTables();
    m_departments->Dbf_otdel->close();
}

ExportWindow::ClosedWorkTables::ClosedWorkTables(ExportWindow& window)
    : m_window(window)
{
    m_window.closeWorkTables();
}

ExportWindow::ClosedWorkTables::~ClosedWorkTables()
{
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
    readStartNumber(*RzSpinEdit1, RzComboBox3->currentText());
}

std::optional<QList<qint64>> ExportWindow::chosenDepartments() const
{
    return m_departments->departments();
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

void ExportWindow::endWriting()
{
    DBGridEh1->thaw();
    DBGridEh2->thaw();
    if (!m_writingFrom || !Dbf_p->gotoBookmark(*m_writingFrom))
        Dbf_p->first();
    Dbf_s->first();
    RzPanel4->finish();
    keepPainting();
}

} // namespace vorn

#include "export2010/CalculationExportWindow.h"

#include "calculations/CalculationTables.h"
#include "calculations/EmployerBoxes.h"
#include "calculations/Rsv1Print.h"
#include "calculations/Rsv2Print.h"
#include "calculations/Rv3Print.h"
#include "export2010/PacketFile.h"
#include "platform/report/Report.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kDateMissing = u"Дата формирования пачек\rдолжна быть указана."_s;

// The paper form of a calculation of the base folder.
std::unique_ptr<CalculationPrint> printOf(CalculationKind kind, const QString& baseFolder)
{
    switch (kind) {
    case CalculationKind::Rsv1:
        return std::make_unique<Rsv1Print>(baseFolder);
    case CalculationKind::Rsv2:
        return std::make_unique<Rsv2Print>(baseFolder);
    case CalculationKind::Rv3:
        break;
    }
    return std::make_unique<Rv3Print>(baseFolder);
}

} // namespace

CalculationExportWindow::CalculationExportWindow(QWidget* parent, const QString& title, CalculationKind kind)
    : PacketWindow(parent, title)
    , m_kind(kind)
    , m_selection(kind)
    , frxReport1(new Report(this))
{
    QLabel* caption = layoutTitle(this, title);
    caption->setObjectName(u"RzLabel1"_s);

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    RzComboBox1 = layoutList(fields, u"RzComboBox1"_s);
    form->addRow(u"Календарный год:"_s, RzComboBox1);
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, fields);
    form->addRow(u"Дата формирования пачек документов:"_s, DBDateTimeEditEh1);
    addLockable({RzComboBox1, DBDateTimeEditEh1});
    if (hasPeriodAndTariff()) {
        RzComboBox2 = layoutList(fields, u"RzComboBox2"_s, {u"03"_s, u"06"_s, u"09"_s, u"12"_s});
        form->addRow(u"Отчетный период:"_s, RzComboBox2);
        addLockable({RzComboBox2});
    }
    RzSpinEdit2 = layoutNumber(fields, u"RzSpinEdit2"_s, 0, 999, 0);
    form->addRow(u"Номер корректировки:"_s, RzSpinEdit2);
    if (hasPeriodAndTariff()) {
        RzComboBox3 = layoutList(fields, u"RzComboBox3"_s);
        form->addRow(u"Код тарифа:"_s, RzComboBox3);
        addLockable({RzComboBox3});
    }
    RzSpinEdit1 = layoutNumber(fields, u"RzSpinEdit1"_s, TPacketFile::kFirstStartNumber, TPacketFile::kLastStartNumber, 1);
    form->addRow(u"Начать нумерацию пачек с:"_s, RzSpinEdit1);
    bindStartNumber(*RzSpinEdit1, [this] { return yearText(); });
    addLockable({RzSpinEdit2, RzSpinEdit1});

    QLayout* buttons = addPacketButtons({});

    const PacketGrids packetGrids = layOutColumns(caption, fields, buttons, u"Застрахованные лица:"_s);
    DBGridEh1 = packetGrids.packets;
    DBGridEh2 = packetGrids.contents;

    connectHandler(RzComboBox1, &QComboBox::activated, this, &CalculationExportWindow::RzComboBox1Change);
}

CalculationExportWindow::~CalculationExportWindow() = default;

void CalculationExportWindow::formShow()
{
    const QString base = programContext().databasePath();
    m_print = printOf(m_kind, base);
    DBDateTimeEditEh1->setDate(today());
    WorkTables(base).clear();
    openWorkTables();
    RzComboBox1->clear();
    RzComboBox1->addItems(calculationYears(base));
    RzComboBox1->setCurrentIndex(0);
    if (hasPeriodAndTariff()) {
        RzComboBox2->setCurrentIndex(-1);
        RzComboBox3->clear();
        if (m_kind == CalculationKind::Rsv1)
            RzComboBox3->addItem(u"00"_s);
        RzComboBox3->addItems(categoryCodes(base, 4));
        RzComboBox3->setCurrentIndex(-1);
    }
    updatePacketButtons();
    readStartNumber();
}

void CalculationExportWindow::formClose()
{
    closeWorkTables();
}

QString CalculationExportWindow::yearText() const
{
    return RzComboBox1->currentText();
}

void CalculationExportWindow::RzComboBox1Change()
{
    readStartNumber();
}

bool CalculationExportWindow::checkDate()
{
    return dateGiven(DBDateTimeEditEh1, kDateMissing);
}

bool CalculationExportWindow::checkKeys()
{
    if (RzComboBox1->currentText().isEmpty())
        return refuse(u"Календарный год\rдолжен быть указан."_s, RzComboBox1);
    if (!hasPeriodAndTariff())
        return true;
    if (RzComboBox2->currentText().isEmpty())
        return refuse(u"Отчетный период\rдолжен быть указан."_s, RzComboBox2);
    if (RzComboBox3->currentText().isEmpty())
        return refuse(u"Код тарифа\rдолжен быть указан."_s, RzComboBox3);
    return true;
}

void CalculationExportWindow::endWriting()
{
    Dbf_s->first();
}

void CalculationExportWindow::RzBitBtn2Click()
{
    if (!checkDate() || !checkKeys())
        return;
    CalculationKeys keys;
    keys.year = RzComboBox1->currentText().toInt();
    keys.korr = qRound(RzSpinEdit2->value());
    if (hasPeriodAndTariff()) {
        keys.period = RzComboBox2->currentText().toInt();
        keys.tariff = RzComboBox3->currentText();
    }
    const qint64 pachka = qRound(RzSpinEdit1->value());

    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    const QString base = programContext().databasePath();
    closeWorkTables();
    const auto reopen = qScopeGuard([this] { openWorkTables(); });
    m_selection.select(base, keys);
    WorkTables tables(base);
    m_selection.fillWorkTables(tables, pachka);
}

void CalculationExportWindow::bindForm(Report& report)
{
    m_selection.calculation().first();
    QList<Dataset*> rows = {&m_selection.calculation()};
    if (m_kind != CalculationKind::Rv3)
        rows << &m_selection.persons() << &m_selection.details();
    m_print->bind(report, rows);
}

void CalculationExportWindow::RzBitBtn7Click()
{
    if (!checkKeys() || !checkDate())
        return;
    postWorkTables();
    if (!m_selection.found() || !currentPacket())
        return;
    const qint64 pachka = Dbf_p->asInteger(u"pachka"_s);
    // The page count is that of the form as printed; without its template no count is known
    // and no packet is written.
    Report pages;
    if (!loadReportTemplate(pages, m_print->templateName()))
        return;
    bindForm(pages);
    const int pageCount = pages.prepare();
    m_selection.calculation().first();

    TPacketFile writer = packetFile();
    CalculationPacketSource source(m_selection, programContext().databaseIni(), pachka,
                                   {pageCount, DBDateTimeEditEh1->text()});
    PacketRun run;
    run.yearText = yearText();
    run.environment = PacketEnvironment::SingleRequest;
    run.choosePackets = false;
    writePackets(writer, source, run);
}

void CalculationExportWindow::RzBitBtn8Click()
{
    if (!m_selection.found() || !checkDate())
        return;
    const QDate formationDate = DBDateTimeEditEh1->date();
    setBusy(true);
    const auto idle = qScopeGuard([this] { setBusy(false); });
    bindForm(*frxReport1);
    printReport(*frxReport1, m_print->templateName(), this, [this, formationDate](Report& report) {
        addEmployerBoxes(report, m_print->form(), programContext().databaseIni(), formationDate,
                         &m_selection.calculation());
    });
}

TfV_rsv1::TfV_rsv1(QWidget* parent)
    : CalculationExportWindow(parent, u"Выгрузка расчета страховых взносов РСВ-1"_s, CalculationKind::Rsv1)
{
    setObjectName(u"fV_rsv1"_s);
}

TfV_rsv2::TfV_rsv2(QWidget* parent)
    : CalculationExportWindow(parent, u"Выгрузка расчета страховых взносов РСВ-2"_s, CalculationKind::Rsv2)
{
    setObjectName(u"fV_rsv2"_s);
}

TfV_rv3::TfV_rv3(QWidget* parent)
    : CalculationExportWindow(parent, u"Выгрузка расчета страховых взносов РВ-3"_s, CalculationKind::Rv3)
{
    setObjectName(u"fV_rv3"_s);
}

} // namespace vorn

/*
 * Runs the list window for a kind of calculation: the grid shows the header rows, and the buttons
 * delete, mark, print or copy them as the description in m_kind says. The constructor builds
 * datasets and controls, formShow fills the input lists and opens the header table, and the child
 * tables are opened here just for a delete or a copy. A copy goes from RzBitBtn8Click, which
 * clears the inputs, through the checks in RzBitBtn9Click to copyCurrent, which writes the rows.
 * Header and child rows belong together by num_doc. While an input panel is up, setBrowsing keeps
 * the list controls disabled.
 */
#include "calculations/CalculationList.h"

#include "foundation/kit/Placing.h"
#include "calculations/CalculationPrint.h"
#include "calculations/CalculationTitle.h"

#include "platform/data/DbfDataset.h"
#include "platform/report/Report.h"
#include "platform/text/Counts.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/Printing.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kInDevelopment = u"Режим в разработке"_s;

// Asks the program context on each call and keeps no copy, so the window follows the base that is
// current at that moment.
QString folder()
{
    return programContext().databasePath();
}

} // namespace

// The argument is moved into m_kind, so the body must read m_kind and not the emptied kind.
CalculationList::CalculationList(QWidget* parent, Kind kind)
    : WorkingWindow(parent)
    , m_kind(std::move(kind))
    , m_panel(placeFrame(this))
    , m_calculations(new DbfDataset(this))
{
    setObjectName(m_kind.objectName);
    m_calculations->setObjectName(m_kind.component);
    // m_children runs parallel to m_kind.children: index i means the same table in both, which
    // openChildren and copyCurrent rely on. The object names let an editor find the datasets on
    // this window.
    for (const ChildTable& child : m_kind.children) {
        auto* rows = new DbfDataset(this);
        rows->setObjectName(child.component);
        m_children << rows;
    }

    placeHeading(m_panel, m_kind.title, QRect(16, 8, 600, 26));

    const auto button = [this](const QString& name, const QString& caption, int top, auto handler) {
        Button* b = addListButton(name, caption, top);
        connectHandler(b, &QPushButton::clicked, this, handler);
        return b;
    };
    // The tops go in steps of 36, a button height of 32 and a gap of 4: 44, 80, 116 and so on.
    // These two stay disabled until connectEditor is called.
    m_addButton = addListButton(u"RzBitBtn2"_s, u"Добавить"_s, 44);
    m_changeButton = addListButton(u"RzBitBtn3"_s, u"Изменить"_s, 80);
    inDevelopment(m_addButton);
    inDevelopment(m_changeButton);
    button(u"RzBitBtn4"_s, u"Удалить"_s, 116, &CalculationList::RzBitBtn4Click);
    button(u"RzBitBtn11"_s, u"Удалить помеченных"_s, 152, &CalculationList::RzBitBtn11Click);
    button(u"RzBitBtn5"_s, u"Пометить все"_s, 188, &CalculationList::RzBitBtn5Click);
    button(u"RzBitBtn6"_s, u"Разметить все"_s, 224, &CalculationList::RzBitBtn6Click);
    m_printButton = addListButton(u"RzBitBtn7"_s, u"Печать"_s, 260);
    frxReport1 = new Report(this);
    inDevelopment(m_printButton);
    button(u"RzBitBtn8"_s, u"Копирование формы"_s, 296, &CalculationList::RzBitBtn8Click);
    button(u"RzBitBtn1"_s, u"Выход"_s, 466, &CalculationList::RzBitBtn1Click);

    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, m_panel);
    // The buttons end at 6 + 170 = 176, so the grid at 180 leaves a gap of 4.
    DBGridEh1->setGeometry(180, 44, 612, 456);
    DBGridEh1->setDataset(m_calculations);
    m_listControls << DBGridEh1;

    RzPanel3 = addPanel(u"RzPanel3"_s, u"Введите реквизиты для копии расчета"_s, {250, 120, 420, 240});
    auto* copyForm = new QFormLayout;
    // The cast holds because addPanel gives its panel a QVBoxLayout. The form goes below the
    // heading already in it.
    static_cast<QBoxLayout*>(RzPanel3->layout())->addLayout(copyForm);
    Year = new QComboBox(RzPanel3);
    Year->setObjectName(u"Year"_s);
    copyForm->addRow(u"Календарный год:"_s, Year);
    Period = new CodeComboBox(u"Period"_s, RzPanel3);
    fillPeriods(*Period);
    Korr = new NumberEdit(u"Korr"_s, RzPanel3);
    Korr->setRange(0, 999);
    Tarif = new QComboBox(RzPanel3);
    Tarif->setObjectName(u"Tarif"_s);
    // Period and Tarif are created for every kind and merely hidden where the key lacks them, so
    // formShow and RzBitBtn8Click can set them without asking for the kind.
    if (m_kind.periodAndTariff)
        copyForm->addRow(u"Отчетный период:"_s, Period);
    else
        Period->hide();
    copyForm->addRow(u"Номер корректировки:"_s, Korr);
    if (m_kind.periodAndTariff)
        copyForm->addRow(m_kind.mainTariff ? u"Код основного тарифа:"_s : u"Код тарифа:"_s, Tarif);
    else
        Tarif->hide();
    auto* save = new Button(u"RzBitBtn9"_s, u"Сохранить"_s, RzPanel3);
    auto* cancel = new Button(u"RzBitBtn10"_s, u"Отменить"_s, RzPanel3);
    copyForm->addRow(save, cancel);
    connectHandler(save, &QPushButton::clicked, this, &CalculationList::RzBitBtn9Click);
    connectHandler(cancel, &QPushButton::clicked, this, &CalculationList::RzBitBtn10Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    // Built last, since it takes references to the grid and the busy panel, which must exist by
    // then.
    m_actions = std::make_unique<ListActions>(*DBGridEh1, *RzPanel2);
}

// Defined here because the header only forward-declares ListActions and CalculationPrint, and the
// unique_ptr members need the complete types to delete them.
CalculationList::~CalculationList() = default;

// Each button made here joins m_listControls, so setBrowsing disables it while a panel is open. A
// button created another way would stay clickable.
Button* CalculationList::addListButton(const QString& name, const QString& caption, int top)
{
    auto* b = new Button(name, caption, m_panel);
    // Wide enough for the longest caption, "Формирование РСВ-1 из ИС", with a gap at its sides.
    b->setGeometry(6, top, 170, 32);
    m_listControls << b;
    return b;
}

// Recording the button in m_notBuilt matters as much as disabling it: without that, closing a
// panel would enable it again through setBrowsing.
void CalculationList::inDevelopment(QPushButton* button)
{
    button->setEnabled(false);
    button->setToolTip(kInDevelopment);
    m_notBuilt.insert(button);
}

// Takes both buttons out of m_notBuilt before enabling them, so that setBrowsing treats them as
// ordinary buttons from then on. Mode 0 opens a new calculation and mode 1 an existing one.
void CalculationList::connectEditor(const OpenEditor& open)
{
    m_notBuilt.remove(m_addButton);
    m_notBuilt.remove(m_changeButton);
    for (QPushButton* b : {m_addButton, m_changeButton}) {
        b->setEnabled(true);
        b->setToolTip(QString());
    }
    // The lambdas capture open by value. The parameter is a reference that may be gone by the time
    // a button is clicked.
    connectHandler(m_addButton, &QPushButton::clicked, this, [this, open] { open(0, nextNumber(m_kind.counter)); });
    // Shared by the button and the grid's row activation. An empty list has no current num_doc, so
    // nothing is opened.
    const auto change = [this, open] {
        if (!m_calculations->isEmpty())
            open(1, m_calculations->asInteger(u"num_doc"_s));
    };
    connectHandler(m_changeButton, &QPushButton::clicked, this, change);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, change);
}

void CalculationList::connectPrint(MakePrint makePrint)
{
    m_makePrint = std::move(makePrint);
    m_notBuilt.remove(m_printButton);
    m_printButton->setEnabled(true);
    m_printButton->setToolTip(QString());
    connectHandler(m_printButton, &QPushButton::clicked, this, &CalculationList::RzBitBtn7Click);
}

// Makes a new print for each click, so it reads from the base current at that time. The new print
// is bound to the report before the assignment to m_print destroys the old one; the other order
// would leave the report with rows that no longer exist.
void CalculationList::RzBitBtn7Click()
{
    if (m_calculations->isEmpty())
        return;
    // The report keeps the previous print's rows until the new ones are bound.
    auto print = m_makePrint(programContext().databasePath());
    print->bind(*frxReport1, m_calculations->asInteger(u"num_doc"_s));
    m_print = std::move(print);
    printReport(*frxReport1, m_print->templateName(), this, [this](Report& report) {
        addEmployerBoxes(report, m_print->form(), programContext().databaseIni(), today(), m_calculations);
    });
}

// The panel is a child of m_panel with fixed geometry, so it lies over the list instead of taking
// room in a layout. It starts hidden, and the caller adds its inputs below the heading.
QFrame* CalculationList::addPanel(const QString& name, const QString& heading, const QRect& geometry)
{
    auto* panel = new QFrame(m_panel);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setGeometry(geometry);
    panel->hide();
    auto* layout = new QVBoxLayout(panel);
    auto* label = new QLabel(heading, panel);
    label->setStyleSheet(u"color: navy; font-weight: bold;"_s);
    layout->addWidget(label);
    return panel;
}

// The lists are refilled at each showing, as years and tariff codes come from the current base.
// Nothing is selected afterwards, so the user must choose and refuseEmpty can notice a missing
// choice. Without mainTariff the code "00" is not offered.
void CalculationList::formShow()
{
    fillYears(*Year, calculationYears(folder()));
    const QStringList tariffs = categoryCodes(folder(), 4);
    if (m_kind.mainTariff) {
        fillTariffs(*Tarif, tariffs);
    } else {
        Tarif->clear();
        Tarif->addItems(tariffs);
        Tarif->setCurrentIndex(-1);
    }
    openBaseTable(*m_calculations, m_kind.file, u"year"_s);
}

// Enabling skips the buttons in m_notBuilt; disabling covers all list controls. The grid is no
// QPushButton, so its cast gives null and it follows the flag alone.
void CalculationList::setBrowsing(bool on)
{
    for (QWidget* control : std::as_const(m_listControls)) {
        auto* button = qobject_cast<QPushButton*>(control);
        control->setEnabled(on && !(button && m_notBuilt.contains(button)));
    }
}

// The list is disabled first, so the current calculation cannot be changed under the open panel.
// Raising puts the panel above the grid.
void CalculationList::openPanel(QWidget* panel)
{
    setBrowsing(false);
    panel->show();
    panel->raise();
}

void CalculationList::closePanel(QWidget* panel)
{
    panel->hide();
    setBrowsing(true);
}

// The callers keep the result in a local until they are done with the child rows, because its
// lifetime bounds the time the tables are open.
OpenChildTables CalculationList::openChildren() const
{
    QList<OpenChildTables::Table> tables;
    for (qsizetype i = 0; i < m_children.size(); ++i)
        tables.append({m_children.at(i), m_kind.children.at(i).file});
    return OpenChildTables(folder(), tables);
}

// True means that the caller must stop: the key is taken, and the user has been told.
bool CalculationList::refuseExisting(const QVariantList& key, QWidget* focus)
{
    if (!calculationExists(*m_calculations, key))
        return false;
    warn(duplicateKeyMessage(m_kind.periodAndTariff));
    focus->setFocus();
    return true;
}

bool CalculationList::refuseEmpty(QComboBox* input, const QString& message)
{
    if (!input->currentText().isEmpty())
        return false;
    warn(message);
    input->setFocus();
    return true;
}

void CalculationList::fillYears(QComboBox& box, const QStringList& years)
{
    box.clear();
    box.addItems(years);
    box.setCurrentIndex(-1);
}

void CalculationList::fillPeriods(CodeComboBox& box)
{
    fillReportingPeriods(box, PeriodCodes::AsNumbers);
}

void CalculationList::fillTariffs(QComboBox& box, const QStringList& codes)
{
    box.clear();
    box.addItem(u"00"_s);
    box.addItems(codes);
    box.setCurrentIndex(-1);
}

// Pads the number with a zero to two digits: 3 is shown as "03", 12 as "12".
GridColumn CalculationList::periodColumn(const QString& title, int width)
{
    return GridColumn::computedColumn(u"period"_s, title, width, [](const Dataset& row) {
        return u"%1"_s.arg(row.asInteger(u"period"_s), 2, 10, QChar(u'0'));
    });
}

// A row still being edited or inserted is posted before the table closes, so its changes are kept.
void CalculationList::RzBitBtn1Click()
{
    if (m_calculations->isOpen() && m_calculations->state() != Dataset::State::Browse)
        m_calculations->post();
    m_calculations->close();
    leave();
}

void CalculationList::RzBitBtn4Click()
{
    if (m_calculations->isEmpty())
        return;
    if (!confirm(u"Вы действительно хотите\rудалить данную форму?"_s))
        return;
    {
        const BusyScope busy(*RzPanel2);
        deleteCurrent();
    }
    warn(u"Указанная форма %1 удалена."_s.arg(m_kind.formName));
}

// Used for one row and, through deleteMarked, for each marked row. A pending edit is posted first,
// and the child tables are open while the child rows go with their header.
void CalculationList::deleteCurrent()
{
    if (m_calculations->state() != Dataset::State::Browse)
        m_calculations->post();
    const OpenChildTables open = openChildren();
    deleteWithChildRows(*m_calculations, m_children);
}

void CalculationList::RzBitBtn11Click()
{
    const auto deleted = m_actions->deleteMarked(
        u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
        u"Вы действительно хотите удалить\rпомеченные %1?"_s.arg(m_kind.formName),
        [this](Dataset&) { deleteCurrent(); });
    // Without a result from deleteMarked there is no count to report, so no message is shown.
    if (deleted)
        warn(u"Помеченные %1 удалены\rв количестве: %2."_s.arg(m_kind.formName).arg(counted(*deleted, kFormsNoun)));
}

void CalculationList::RzBitBtn5Click()
{
    m_actions->markAll();
}

void CalculationList::RzBitBtn6Click()
{
    m_actions->clearMarks();
}

void CalculationList::RzBitBtn8Click()
{
    Year->setCurrentIndex(-1);
    Period->setCurrentIndex(-1);
    Tarif->setCurrentIndex(-1);
    Korr->setValue(0);
    openPanel(RzPanel3);
}

void CalculationList::RzBitBtn10Click()
{
    closePanel(RzPanel3);
}

// Checks the year, then period and tariff where the kind has them, then the whole key. The first
// failure shows its message and ends the attempt with the panel still open, so the entries can be
// corrected.
void CalculationList::RzBitBtn9Click()
{
    if (refuseEmpty(Year, u"Календарный год\rдолжен быть заполнен!"_s))
        return;
    if (m_kind.periodAndTariff
        && (refuseEmpty(Period, u"Отчетный период\rдолжен быть заполнен!"_s)
            || refuseEmpty(Tarif, u"Код тарифа\rдолжен быть заполнен!"_s)))
        return;
    const int year = Year->currentText().toInt();
    const int korr = int(Korr->value());
    // The key must match the kind: 2012, period "03", tariff "01" and correction 1 give (2012, 3,
    // "01", 1), while a kind without period and tariff gives (2012, 1).
    const QVariantList key = m_kind.periodAndTariff
                                 ? calculationKey(year, Period->code().toInt(), Tarif->currentText(), korr)
                                 : calculationKey(year, korr);
    if (refuseExisting(key, Year))
        return;

    RzPanel3->setEnabled(false);
    {
        const BusyScope busy(*RzPanel2);
        copyCurrent();
    }
    RzPanel3->setEnabled(true);
    // Hidden directly and not by closePanel, which would enable the list before the message is
    // shown.
    RzPanel3->hide();
    warn(u"Копия расчета сохранена."_s);
    setBrowsing(true);
}

// Reads everything from the source first and writes afterwards, since appending moves the cursor
// off the source rows. With an empty list there is no source: no child rows are copied, and the
// new header gets its key from the panel.
void CalculationList::copyCurrent()
{
    Dataset& calculations = *m_calculations;
    const bool hasSource = !calculations.isEmpty();
    const qint64 source = hasSource ? calculations.asInteger(u"num_doc"_s) : 0;
    const qint64 number = nextNumber(m_kind.counter);
    const FieldValues header = copiedValues(calculations, m_kind.copied);

    const OpenChildTables open = openChildren();
    PaintThrottle painting;
    QList<QList<FieldValues>> childRows;
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        QList<FieldValues> rows;
        if (hasSource) {
            forEachChildRow(*m_children.at(i), source, [&](Dataset& row) {
                rows << copiedValues(row, m_kind.children.at(i).copied);
                painting.paintIfDue();
            });
        }
        // An entry is added even when a table has no rows, so childRows keeps the same indexes as
        // m_children.
        childRows << rows;
    }
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        DbfDataset& rows = *m_children.at(i);
        for (const FieldValues& values : std::as_const(childRows.at(i))) {
            rows.append();
            setValues(rows, values);
            // Set after the copied values, so the new number wins and ties the row to the copy.
            rows.setValue(u"num_doc"_s, number);
            rows.post();
            painting.paintIfDue();
        }
    }

    // The header is written after its child rows. The fields set below override the copied ones:
    // the key from the panel, the new number, a cleared check and today's date.
    calculations.append();
    setValues(calculations, header);
    calculations.setValue(u"num_doc"_s, number);
    calculations.setValue(u"check"_s, false);
    calculations.setValue(u"year"_s, Year->currentText().toInt());
    if (m_kind.periodAndTariff) {
        calculations.setValue(u"period"_s, Period->code().toInt());
        calculations.setValue(u"tarif"_s, Tarif->currentText());
    }
    calculations.setValue(u"korr"_s, int(Korr->value()));
    calculations.setValue(u"d_zapol"_s, QDate::currentDate());
    calculations.post();
}

} // namespace vorn

/*
 * Runs the window for one year's ADV-11 summary sheet: it composes the sheet from the last SZV-4
 * export or lets the user edit, save, print and delete it. A year is chosen first, in an overlay
 * panel, while the main controls are off. Amounts are kept as rows keyed by kind and period in the
 * Adv11Table behind sheet(); the handlers apply changes there and then refresh the grid from it.
 * The accrued row differs: it is read back from the grid's own text. After accruals, opening debts
 * or payments change, raschet() recomputes the closing debt, so the new rows must be applied
 * before it runs.
 */
#include "summary1996/Adv11.h"

#include "export1996/Export1996Lists.h"
#include "export2010/WorkTables.h"
#include "forms/ReportingPeriodList.h"
#include "summary1996/Adv11Composition.h"
#include "summary1996/Adv11Print.h"
#include "summary1996/Adv11SheetPlan.h"
#include "platform/data/MemDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kChooseYear = u"Необходимо выбрать\rрасчетный период."_s;
// Serves both as an item of the sheet type list and as the value compared with the export's
// sheetType, so the spelling has to match in both places.
const QString kFullSheet = u"ПОЛНАЯ"_s;

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// What the composition took: the packets of the last export, the year as its forms now stand,
// the corrections that stand in it and what became of the year's sheets.
QString composedMessage(const Adv11Composed& composed, const LastSzv4Export& last, const Adv11SheetUpdate& update,
                        const Adv11Amounts& year)
{
    // Built in a fixed order: the year, the packets taken, the year's accruals, the corrections if
    // there are some, then the notes of the update.
    QString message = u"Ведомость за "_s + QString::number(last.year) + u" год сформирована.\r"_s;
    const QString counts = u"пачек "_s + QString::number(composed.packets) + u", форм СЗВ-4 "_s
                           + QString::number(composed.forms);
    // A type other than the full one takes the interim branch, which dereferences
    // update.interimSheet. The plan must therefore have filled it whenever the export was not a
    // full one.
    if (last.sheetType == kFullSheet)
        message += u"Полные пачки: "_s + counts + u".\r"_s;
    else
        message += u"Межрасчетная ведомость: "_s + counts + u",\rизменение начислений за год "_s
                   + adv11AmountsText(update.interimSheet->amounts) + u".\r"_s;
    message += u"Начислено за год по формам в их нынешнем виде ("_s + QString::number(composed.yearForms)
               + u"):\r"_s + adv11AmountsText(year) + u"."_s;
    if (composed.corrections > 0)
        message += u"\rУчтены корректирующие и отменяющие формы ("_s + QString::number(composed.corrections)
                   + u"):\r"_s + composed.correctionList;
    for (const QString& note : update.notes)
        message += u'\r' + note;
    return message;
}

// Chooses the item with the text; nothing is chosen when there is none.
void chooseText(QComboBox* box, const QString& text)
{
    // findText() gives -1 when the text is missing, and setCurrentIndex(-1) then clears the
    // choice, so no old selection stays behind.
    box->setCurrentIndex(box->findText(text));
}

// A field with its caption right-aligned on its left.
template <class Field>
Field* placeCaptioned(QWidget* parent, const QString& caption, Field* field, const QRect& rect)
{
    // The caption begins 194 pixels left of the field and is 190 wide, leaving a gap of 4. A field
    // at x = 202 gets its caption from 8 to 198, so a field placed left of 194 would push its
    // caption out of the parent.
    placeLabel(parent, caption, QRect(rect.x() - 194, rect.y(), 190, rect.height()))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The field may arrive without a parent or with a provisional geometry; both are set here.
    // Returning the same pointer type lets the caller keep a DateEdit or a CodeComboBox without a
    // cast.
    field->setParent(parent);
    field->setGeometry(rect);
    return field;
}

// The order is strah, nakop, dop, as in Adv11Amounts. placeAmountRows() and typedAmounts() index
// the captions by position, so reordering them would put the wrong name on a box and in a refusal.
const std::array<QString, 3> kAmountCaptions = {u"Страховая часть"_s, u"Накопительная часть"_s,
                                                u"Дополнительный тариф"_s};

// The three amount boxes of a panel, named from RzSpinEdit<first> on, from `top` down.
std::array<NumberEdit*, 3> placeAmountRows(QWidget* panel, int first, int top, double minimum)
{
    std::array<NumberEdit*, 3> boxes{};
    for (int i = 0; i < 3; ++i) {
        placeLabel(panel, kAmountCaptions[std::size_t(i)] + u':', QRect(16, top + 28 * i, 170, 22));
        // Rows are 28 pixels apart: with top = 36 the boxes stand at 36, 64 and 92, and with first
        // = 3 they are named RzSpinEdit3 to RzSpinEdit5.
        const QRect rect(190, top + 28 * i, 160, 22);
        boxes[i] = placeNumber(panel, u"RzSpinEdit"_s + QString::number(first + i), rect, 99'999'999'999.0, 2);
        // Sets the lower bound the panel needs: zero for accruals, a negative one for the detail
        // entry, where an overpayment is typed as a negative amount.
        boxes[i]->setRange(minimum, 99'999'999'999.0);
    }
    return boxes;
}

// Whatever leaves the composition, its buttons and top dates work again.
class ControlsOff {
public:
    // Holds plain pointers and owns nothing, so the controls must outlive the object. They do
    // here, as they belong to the window and the object lives within one handler.
    explicit ControlsOff(QList<QWidget*> controls) : m_controls(std::move(controls))
    {
        for (QWidget* control : std::as_const(m_controls))
            control->setEnabled(false);
    }
    // Switches the controls on without recalling their earlier state, so only controls that were
    // enabled beforehand belong in the list.
    ~ControlsOff()
    {
        for (QWidget* control : std::as_const(m_controls))
            control->setEnabled(true);
    }
    // A copy would enable the controls when it was destroyed, while the first object still meant
    // them to be off.
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    QList<QWidget*> m_controls;
};

} // namespace

// The detail rows live in an in-memory dataset owned by the window and indexed by period, the key
// reloadDetails() searches by. The build methods also fill m_mainControls and m_detailControls,
// the lists by which whole groups of controls are switched on and off.
TfAdv11::TfAdv11(QWidget* parent)
    : WorkingWindow(parent)
    , m_details(new MemDataset({FieldDef{u"period"_s, FieldType::Integer, 4, 0, {}},
                                FieldDef{u"strah"_s, FieldType::Float, 15, 2, {}},
                                FieldDef{u"nakop"_s, FieldType::Float, 15, 2, {}},
                                FieldDef{u"dop"_s, FieldType::Float, 15, 2, {}}},
                               this))
{
    setObjectName(u"fAdv11"_s);
    setWindowTitle(u"Сводная ведомость АДВ-11"_s);
    m_details->setObjectName(u"Dbf_adv11"_s);
    m_details->setIndexFields({u"period"_s});
    buildMain();
    buildPeriodPanel();
    buildAccruedPanel();
    buildDetailPanels();
    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
}

TfAdv11::~TfAdv11() = default;

void TfAdv11::buildMain()
{
    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Сводная ведомость АДВ-11"_s, QRect(16, 4, 600, 24));
    auto* note = placeLabel(panel, u"Сводная ведомость АДВ-11 формируется по результатам последней выгрузки СЗВ-4"_s,
                            QRect(16, 30, 770, 20));
    note->setObjectName(u"RzLabel2"_s);
    note->setStyleSheet(u"color: navy; font-weight: bold;"_s);

    DBDateTimeEditEh1 = placeCaptioned(panel, u"Дата составления ведомости:"_s, new DateEdit(u"DBDateTimeEditEh1"_s),
                                       QRect(210, 58, 100, 22));
    DBDateTimeEditEh2 = placeCaptioned(panel, u"Дата заполнения ведомости:"_s, new DateEdit(u"DBDateTimeEditEh2"_s),
                                       QRect(520, 58, 100, 22));
    RzBitBtn2 = placeButton(panel, u"RzBitBtn2"_s, u"Сформировать ведомость"_s, QRect(210, 86, 410, 30));
    buildSheetFields(panel);
    buildSummary(panel);

    auto* save = placeButton(panel, u"RzBitBtn8"_s, u"Сохранить"_s, QRect(8, 470, 150, 32));
    auto* remove = placeButton(panel, u"RzBitBtn19"_s, u"Удалить"_s, QRect(166, 470, 150, 32));
    auto* print = placeButton(panel, u"RzBitBtn9"_s, u"Печать"_s, QRect(324, 470, 150, 32));
    RzBitBtn1 = placeButton(panel, u"RzBitBtn1"_s, u"Выход"_s, QRect(642, 470, 150, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfAdv11::RzBitBtn2Click);
    connectHandler(save, &QPushButton::clicked, this, &TfAdv11::RzBitBtn8Click);
    connectHandler(remove, &QPushButton::clicked, this, &TfAdv11::RzBitBtn19Click);
    connectHandler(print, &QPushButton::clicked, this, &TfAdv11::RzBitBtn9Click);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfAdv11::RzBitBtn1Click);
    // Whatever is listed here goes dead while an overlay panel is open, the exit button included.
    // A new main control has to be added to the list, or it could be used behind the panel.
    m_mainControls << DBDateTimeEditEh1 << DBDateTimeEditEh2 << RzBitBtn2 << save << remove << print << RzBitBtn1;
}

void TfAdv11::buildSheetFields(QWidget* panel)
{
    auto* frame = placeFrame(panel, u"RzPanel7"_s, QRect(8, 124, 784, 142));
    const auto list = [](const QString& name) {
        auto* box = new QComboBox;
        box->setObjectName(name);
        return box;
    };
    RzComboBox1 = placeCaptioned(frame, u"Расчетный период:"_s, list(u"RzComboBox1"_s), QRect(202, 6, 100, 22));
    // Shows the year but never chooses it: setYear() sets it from code, and the box is left out of
    // m_mainControls so that setMainEnabled() cannot switch it on.
    RzComboBox1->setEnabled(false);
    RzComboBox2 = placeCaptioned(frame, u"Тип ведомости:"_s, list(u"RzComboBox2"_s), QRect(202, 32, 160, 22));
    setItems(RzComboBox2, {kFullSheet, u"МЕЖРАСЧЕТНАЯ"_s});
    RzComboBox3 = placeCaptioned(frame, u"Тип тарифа:"_s, new CodeComboBox(u"RzComboBox3"_s), QRect(202, 58, 160, 22));
    RzComboBox3->addCoded(u"МАКСИМУМ"_s, u"М"_s);
    RzComboBox3->addCoded(u"РЕГРЕСС"_s, u"Р"_s);
    // A combo box selects its first item when one is added to an empty list. Clearing that keeps
    // МАКСИМУМ from looking like a choice the user made.
    RzComboBox3->setCurrentIndex(-1);
    DBDateTimeEditEh3 = placeCaptioned(frame, u"Дата составления ведомости:"_s, new DateEdit(u"DBDateTimeEditEh3"_s),
                                       QRect(202, 84, 100, 22));
    DBDateTimeEditEh4 = placeCaptioned(frame, u"Дата заполнения ведомости:"_s, new DateEdit(u"DBDateTimeEditEh4"_s),
                                       QRect(202, 110, 100, 22));
    RzComboBox4 = placeCaptioned(frame, u"Код основного тарифа:"_s, list(u"RzComboBox4"_s), QRect(620, 6, 100, 22));
    RzComboBox5 = placeCaptioned(frame, u"Наличие кода доп.тарифа:"_s, list(u"RzComboBox5"_s), QRect(620, 32, 100, 22));
    // The empty rectangle is only provisional, since placeCaptioned() sets the real geometry.
    RzSpinEdit1 = placeCaptioned(frame, u"Количество пачек:"_s, placeNumber(frame, u"RzSpinEdit1"_s, {}, 999'999'999.0),
                                 QRect(620, 58, 100, 22));
    RzSpinEdit2 = placeCaptioned(frame, u"Количество СЗВ-4:"_s, placeNumber(frame, u"RzSpinEdit2"_s, {}, 999'999'999.0),
                                 QRect(620, 84, 100, 22));

    // The activated signal comes only from a choice by the user. showHeader() sets the index from
    // code, so a stored full sheet keeps its own date and is not moved to 31 December of the year.
    connectHandler(RzComboBox2, &QComboBox::activated, this, [this] {
        if (RzComboBox2->currentText() == kFullSheet)
            DBDateTimeEditEh3->setDate(QDate(m_year, 12, 31));
    });
    // Enter walks the sheet's dates on to the main tariff.
    connect(DBDateTimeEditEh3, &QLineEdit::returnPressed, DBDateTimeEditEh4, qOverload<>(&QWidget::setFocus));
    connect(DBDateTimeEditEh4, &QLineEdit::returnPressed, RzComboBox4, qOverload<>(&QWidget::setFocus));
    m_mainControls << DBDateTimeEditEh3 << DBDateTimeEditEh4 << RzComboBox2 << RzComboBox3 << RzComboBox4
                   << RzComboBox5 << RzSpinEdit1 << RzSpinEdit2;
}

void TfAdv11::buildSummary(QWidget* panel)
{
    auto* start = placeButton(panel, u"RzBitBtn20"_s, u"Расчет остатков на начало периода"_s, QRect(8, 272, 320, 30));
    auto* end = placeButton(panel, u"RzBitBtn21"_s, u"Расчет остатков на конец периода"_s, QRect(336, 272, 320, 30));
    connectHandler(start, &QPushButton::clicked, this, &TfAdv11::RzBitBtn20Click);
    connectHandler(end, &QPushButton::clicked, this, &TfAdv11::RzBitBtn21Click);

    // Row 0 and column 0 hold the captions. Rows 1 to 4 are opening debt, accrued, paid and
    // closing debt, and showTotal() uses the number of an Adv11Kind as the row, so this order and
    // that enum must agree.
    JvStringGrid1 = new QTableWidget(5, 4, panel);
    JvStringGrid1->setObjectName(u"JvStringGrid1"_s);
    JvStringGrid1->setGeometry(8, 308, 648, 152);
    JvStringGrid1->horizontalHeader()->hide();
    JvStringGrid1->verticalHeader()->hide();
    JvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are changed only from code. That matters for row 2, whose text accrued() reads back as
    // the amounts to store.
    JvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One stop of the window's Tab round: the arrows move inside, Tab goes on to the buttons.
    JvStringGrid1->setTabKeyNavigation(false);
    JvStringGrid1->setColumnWidth(0, 270);
    for (int column = 1; column < 4; ++column)
        JvStringGrid1->setColumnWidth(column, 124);
    for (int row = 0; row < 5; ++row)
        JvStringGrid1->setRowHeight(row, 29);
    const QStringList rows = {u"Задолженность на начало периода"_s, u"Начислено за расчетный период"_s,
                              u"Уплачено страховых взносов"_s, u"Задолженность на конец периода"_s};
    const QStringList columns = {u"На страховую часть"_s, u"На накопительную"_s, u"По дополн.тарифу"_s};
    // Each cell gets an item, empty or not, because showSummaryRow() and accrued() dereference
    // item() without a check. Captions are shifted by one: cell (0, 2) takes columns.at(1), cell
    // (3, 0) takes rows.at(2).
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(row == 0 && column > 0   ? columns.at(column - 1)
                                              : column == 0 && row > 0 ? rows.at(row - 1)
                                                                       : QString());
            item->setTextAlignment(row > 0 && column > 0 ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter);
            JvStringGrid1->setItem(row, column, item);
        }
    }

    // In the order of grid rows 1 to 4, so that row - 1 finds the button of a double-clicked row.
    const std::pair<QString, QString> kinds[] = {{u"RzBitBtn3"_s, u"На начало"_s},
                                                 {u"RzBitBtn4"_s, u"Начислено"_s},
                                                 {u"RzBitBtn5"_s, u"Уплачено"_s},
                                                 {u"RzBitBtn6"_s, u"На конец"_s}};
    QList<Button*> kindButtons;
    for (int i = 0; i < 4; ++i)
        kindButtons << placeButton(panel, kinds[i].first, kinds[i].second, QRect(664, 338 + 30 * i, 128, 28));
    connectHandler(kindButtons[0], &QPushButton::clicked, this, [this] { openDetails(Adv11Kind::StartDebt); });
    connectHandler(kindButtons[1], &QPushButton::clicked, this, &TfAdv11::RzBitBtn4Click);
    connectHandler(kindButtons[2], &QPushButton::clicked, this, [this] { openDetails(Adv11Kind::Paid); });
    connectHandler(kindButtons[3], &QPushButton::clicked, this, [this] { openDetails(Adv11Kind::EndDebt); });
    // Goes through click() rather than calling the handler, so a disabled button ignores the
    // double click as well. Row 0 is the caption row and opens nothing. The list is captured by
    // value because it is local to this method.
    QObject::connect(JvStringGrid1, &QTableWidget::cellDoubleClicked, this, [kindButtons](int row, int) {
        if (row >= 1 && row <= 4)
            kindButtons[row - 1]->click();
    });

    m_mainControls << start << end << JvStringGrid1;
    for (Button* button : std::as_const(kindButtons))
        m_mainControls << button;
}

void TfAdv11::buildPeriodPanel()
{
    RzPanel3 = placePanel(this, u"RzPanel3"_s, u"Выберите расчетный период"_s, QRect(250, 170, 300, 120));
    placeLabel(RzPanel3, u"Расчетный период:"_s, QRect(20, 40, 140, 22));
    RzComboBox6 = placeList(RzPanel3, u"RzComboBox6"_s, QRect(164, 40, 100, 22));
    auto* accept = placeButton(RzPanel3, u"RzBitBtn10"_s, u"Принять"_s, QRect(20, 76, 125, 32));
    // Leaves the window through the same handler as the main exit button, which is disabled while
    // this panel is open.
    auto* quit = placeButton(RzPanel3, u"RzBitBtn22"_s, u"Выход"_s, QRect(155, 76, 125, 32));
    connectHandler(accept, &QPushButton::clicked, this, &TfAdv11::RzBitBtn10Click);
    connectHandler(quit, &QPushButton::clicked, this, &TfAdv11::RzBitBtn1Click);
    // Whoever opened the window by mistake leaves it without choosing a year.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), RzPanel3, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connectHandler(escape, &QShortcut::activated, this, &TfAdv11::RzBitBtn1Click);
}

void TfAdv11::buildAccruedPanel()
{
    RzPanel4 = placePanel(this, u"RzPanel4"_s, u"Начислено за расчетный период"_s, QRect(220, 140, 360, 180));
    // std::tie assigns from a tuple, not from an array; tuple_cat turns the three returned boxes
    // into one.
    std::tie(RzSpinEdit3, RzSpinEdit4, RzSpinEdit5) = std::tuple_cat(placeAmountRows(RzPanel4, 3, 36, 0));
    auto* save = placeButton(RzPanel4, u"RzBitBtn11"_s, u"Сохранить"_s, QRect(30, 136, 140, 32));
    auto* cancel = placeButton(RzPanel4, u"RzBitBtn12"_s, u"Отмена"_s, QRect(190, 136, 140, 32));
    connectHandler(save, &QPushButton::clicked, this, &TfAdv11::RzBitBtn11Click);
    connectHandler(cancel, &QPushButton::clicked, this, &TfAdv11::RzBitBtn12Click);
}

void TfAdv11::buildDetailPanels()
{
    RzPanel5 = placePanel(this, u"RzPanel5"_s, QString(), QRect(90, 60, 620, 390));
    // The heading label is found by name, the panel's name followed by "Heading". openDetails()
    // writes the caption of the open kind into it, so renaming the panel means changing this text
    // too.
    m_detailCaption = RzPanel5->findChild<QLabel*>(u"RzPanel5Heading"_s);
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, RzPanel5);
    DBGridEh1->setGeometry(8, 32, 604, 300);
    DBGridEh1->setColumns({{u"period"_s, u"За год"_s, 90},
                           GridColumn::numberColumn(u"strah"_s, u"На страховую"_s, 160, 2),
                           GridColumn::numberColumn(u"nakop"_s, u"На накопительную"_s, 160, 2),
                           GridColumn::numberColumn(u"dop"_s, u"Доп.тариф"_s, 160, 2)});
    DBGridEh1->setDataset(m_details);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfAdv11::RzBitBtn14Click);
    const std::pair<QString, QString> buttons[] = {{u"RzBitBtn13"_s, u"Добавить"_s},
                                                   {u"RzBitBtn14"_s, u"Изменить"_s},
                                                   {u"RzBitBtn15"_s, u"Удалить"_s},
                                                   {u"RzBitBtn16"_s, u"Выход"_s}};
    QList<Button*> placed;
    for (int i = 0; i < 4; ++i)
        placed << placeButton(RzPanel5, buttons[i].first, buttons[i].second, QRect(8 + 152 * i, 346, 144, 32));
    connectHandler(placed[0], &QPushButton::clicked, this, &TfAdv11::RzBitBtn13Click);
    connectHandler(placed[1], &QPushButton::clicked, this, &TfAdv11::RzBitBtn14Click);
    connectHandler(placed[2], &QPushButton::clicked, this, &TfAdv11::RzBitBtn15Click);
    connectHandler(placed[3], &QPushButton::clicked, this, &TfAdv11::RzBitBtn16Click);
    // Switched off together while the entry panel is open, so the cursor row that an edit refers
    // to cannot change under it.
    m_detailControls = {DBGridEh1, placed[0], placed[1], placed[2], placed[3]};

    RzPanel6 = placePanel(this, u"RzPanel6"_s, u"Введите данные"_s, QRect(210, 140, 380, 210));
    placeLabel(RzPanel6, u"Расчетный период:"_s, QRect(16, 36, 170, 22));
    RzComboBox7 = placeList(RzPanel6, u"RzComboBox7"_s, QRect(190, 36, 100, 22));
    // The lower bound is negative because overpayments are entered here with a minus sign; the
    // accrued panel starts at zero.
    std::tie(RzSpinEdit6, RzSpinEdit7, RzSpinEdit8) =
        std::tuple_cat(placeAmountRows(RzPanel6, 6, 64, -9'999'999'999.0));
    auto* save = placeButton(RzPanel6, u"RzBitBtn17"_s, u"Сохранить"_s, QRect(40, 164, 140, 32));
    auto* cancel = placeButton(RzPanel6, u"RzBitBtn18"_s, u"Отмена"_s, QRect(200, 164, 140, 32));
    connectHandler(save, &QPushButton::clicked, this, &TfAdv11::RzBitBtn17Click);
    connectHandler(cancel, &QPushButton::clicked, this, &TfAdv11::RzBitBtn18Click);
}

// ---- showing and the year ------------------------------------------------------------------

void TfAdv11::formShow()
{
    // Resets the dates, refills the lists and opens the sheet table, then hands control to the
    // year panel. No year is set yet, so the main controls stay off until RzBitBtn10Click() has
    // set one.
    const QString base = programContext().databasePath();
    DBDateTimeEditEh1->setDate(today());
    DBDateTimeEditEh2->setDate(today());
    const Export1996Lists lists = Export1996Lists::read(base, Forms1996::Szv4);
    setItems(RzComboBox4, lists.KategList);
    setItems(RzComboBox5, lists.DopTarifList);
    RzComboBox5->setCurrentIndex(0);
    const QStringList years = reportingYears(base, {3, 4});
    // The first listed year, or 0 when no year is listed. The carry-over and the start check both
    // receive it as their first year.
    m_firstYear = years.isEmpty() ? 0 : years.constFirst().toInt();
    for (QComboBox* box : {RzComboBox1, RzComboBox6, RzComboBox7})
        setItems(box, years);
    // The packets of the last export are lost: the composition refills the work tables.
    WorkTables(base).clear();
    // Exists from showing until formClose(), and the handlers reach it through sheet(), so none of
    // them may run outside that span.
    m_sheet = std::make_unique<Adv11Table>(base);
    // On unless the setting says otherwise. It decides whether composed amounts are rounded and
    // whether typed kopecks are refused.
    m_rounding = programContext().programIni().readBool(u"Memory"_s, u"Adv11_round"_s, true);

    setMainEnabled(false);
    RzPanel3->show();
    RzPanel3->raise();
    RzComboBox6->setFocus();
}

void TfAdv11::formClose()
{
    m_sheet.reset();
}

void TfAdv11::setMainEnabled(bool on)
{
    for (QWidget* control : std::as_const(m_mainControls))
        control->setEnabled(on);
}

void TfAdv11::setYear(int year)
{
    // The year of the last export may be absent from the reporting years. It is added then, as
    // chooseText() would otherwise leave the box with nothing chosen.
    m_year = year;
    const QString text = QString::number(year);
    if (RzComboBox1->findText(text) < 0)
        RzComboBox1->addItem(text);
    chooseText(RzComboBox1, text);
}

void TfAdv11::RzBitBtn10Click()
{
    if (RzComboBox6->currentText().isEmpty()) {
        refuse(kChooseYear, RzComboBox6);
        return;
    }
    setYear(RzComboBox6->currentText().toInt());
    RzPanel3->hide();
    // A year without a sheet of its own shows its interim sheet.
    m_shown = !sheet().header(m_year) && sheet().header(m_year, Adv11SheetType::Interim) ? Adv11SheetType::Interim
                                                                                          : Adv11SheetType::Full;
    // Fills the accrued row from the header's amounts, which is why Accrued is missing from the
    // kinds totalled below. It reads m_shown, so the sheet type has to be settled first.
    showHeader();
    for (const Adv11Kind kind : {Adv11Kind::StartDebt, Adv11Kind::Paid, Adv11Kind::EndDebt})
        showTotal(kind);
    setMainEnabled(true);
    // Comes after setMainEnabled(), which has just switched on this button with the rest.
    // Four-digit years compare as text the way they do as numbers: "2009" passes and "2010" does
    // not.
    RzBitBtn2->setEnabled(QString::number(m_year) <= u"2009"_s);
}

void TfAdv11::showHeader()
{
    const std::optional<Adv11Header> header = sheet().header(m_year, m_shown);
    // Without a stored sheet the fields are reset, so nothing of a year shown earlier remains:
    // lists cleared, dates set to today, counts and accruals to zero.
    if (!header) {
        for (QComboBox* box : {static_cast<QComboBox*>(RzComboBox2), static_cast<QComboBox*>(RzComboBox3),
                               RzComboBox4, RzComboBox5})
            box->setCurrentIndex(-1);
        DBDateTimeEditEh3->setDate(today());
        DBDateTimeEditEh4->setDate(today());
        RzSpinEdit1->setValue(0);
        RzSpinEdit2->setValue(0);
        showSummaryRow(2, {});
        return;
    }
    chooseText(RzComboBox2, header->tipAdv);
    if (!RzComboBox3->selectCode(header->regr))
        RzComboBox3->setCurrentIndex(-1);
    DBDateTimeEditEh3->setDate(header->dForm);
    // The stored filling date is not shown: the sheet is filled in today.
    DBDateTimeEditEh4->setDate(today());
    chooseText(RzComboBox4, header->kateg);
    chooseText(RzComboBox5, header->doptarif);
    RzSpinEdit1->setValue(header->kolP);
    RzSpinEdit2->setValue(header->kolSzv);
    showSummaryRow(2, header->amounts);
}

void TfAdv11::showSummaryRow(int row, const Adv11Amounts& amounts)
{
    const double values[] = {amounts.strah, amounts.nakop, amounts.dop};
    for (int column = 1; column <= 3; ++column)
        JvStringGrid1->item(row, column)->setText(twoDecimals(values[column - 1]));
}

void TfAdv11::showTotal(Adv11Kind kind)
{
    // The kind's number is the grid row, so this holds only while Adv11Kind numbers its values as
    // the rows are ordered.
    showSummaryRow(int(kind), sheet().total(m_year, kind));
}

Adv11Amounts TfAdv11::accrued() const
{
    // Row 2 of the grid is the working copy of the accruals: showHeader() and the accrued panel
    // write it, while saving and the panel read it. The values therefore carry at most two
    // decimals.
    const auto cell = [this](int column) { return JvStringGrid1->item(2, column)->text().toDouble(); };
    return {cell(1), cell(2), cell(3)};
}

Adv11Amounts TfAdv11::rounded(const Adv11Amounts& amounts) const
{
    return m_rounding ? amounts.roundedToUnits() : amounts;
}

std::optional<Adv11Amounts> TfAdv11::typedAmounts(const std::array<NumberEdit*, 3>& boxes)
{
    // Gives the three amounts, or nothing after a refusal, in which case the caller must stop and
    // leave its panel open. With rounding on, 100, 50.5 and 0 are refused at index 1, so the
    // message names Накопительная часть and points to the second box.
    const Adv11Amounts amounts{boxes[0]->value(), boxes[1]->value(), boxes[2]->value()};
    // A sheet of whole roubles refuses kopecks rather than cut them; they stay for correcting.
    if (const std::optional<int> withKopecks = amounts.firstWithKopecks(); m_rounding && withKopecks) {
        const auto at = std::size_t(*withKopecks);
        refuse(kAmountCaptions[at] + u"\rуказывается в полных рублях."_s, boxes[at]);
        return std::nullopt;
    }
    return amounts;
}

// ---- the carry-overs -----------------------------------------------------------------------

QString TfAdv11::raschet()
{
    // Recomputes the closing debt from the rows stored for the year, applies the result and
    // refreshes its grid row. The rows are taken before the change, because the note needs them to
    // compare with the new state. The note is returned rather than shown, so that callers can
    // first put their panels away.
    const Adv11CarryOver over{.year = m_year, .first = m_firstYear, .rounding = m_rounding};
    const Adv11Rows before = sheet().rows(m_year);
    sheet().apply(m_year, over.toEndOfYear(before));
    showTotal(Adv11Kind::EndDebt);
    return nextYearNote(before);
}

QString TfAdv11::nextYearNote(const Adv11Rows& before)
{
    // Compares the year's rows before and after the change with those of the next year. It only
    // words a note; the next year's rows are not rewritten here.
    const Adv11StartCheck check{.first = m_firstYear, .rounding = m_rounding};
    return check.nextYearNote(m_year, before, sheet().rows(m_year), sheet().rows(m_year + 1));
}

void TfAdv11::warnIfAny(const QString& note)
{
    if (!note.isEmpty())
        warn(note);
}

void TfAdv11::RzBitBtn21Click()
{
    // Speaks only when there is a note about the next year. The result itself is visible in the
    // closing row.
    warnIfAny(raschet());
}

void TfAdv11::RzBitBtn20Click()
{
    // Takes the opening debts from the previous year's rows. Both debt totals are then shown
    // again, because a new opening debt moves the closing one. This button confirms in any case,
    // adding the note about the next year when there is one.
    const Adv11CarryOver over{.year = m_year, .first = m_firstYear, .rounding = m_rounding};
    const Adv11Rows before = sheet().rows(m_year);
    sheet().apply(m_year, over.fromPreviousYear(before, sheet().rows(m_year - 1)));
    showTotal(Adv11Kind::StartDebt);
    showTotal(Adv11Kind::EndDebt);
    const QString note = nextYearNote(before);
    warn(note.isEmpty() ? u"Расчет произведен."_s : u"Расчет произведен.\r"_s + note);
}

// ---- the accrued panel ---------------------------------------------------------------------

void TfAdv11::RzBitBtn4Click()
{
    setMainEnabled(false);
    // The boxes are filled from the grid, so the panel opens on the figures now shown, whichever
    // sheet type they belong to.
    const Adv11Amounts amounts = accrued();
    RzSpinEdit3->setValue(amounts.strah);
    RzSpinEdit4->setValue(amounts.nakop);
    RzSpinEdit5->setValue(amounts.dop);
    RzPanel4->show();
    RzPanel4->raise();
    RzSpinEdit3->setFocus();
}

void TfAdv11::RzBitBtn11Click()
{
    const std::optional<Adv11Amounts> amounts = typedAmounts({RzSpinEdit3, RzSpinEdit4, RzSpinEdit5});
    if (!amounts)
        return;
    showSummaryRow(2, *amounts);
    // Accruals of the full sheet are stored under the year, those of the interim sheet under
    // period 0, so the two never overwrite each other. This has to precede raschet(), which works
    // from the stored rows.
    sheet().apply(m_year, {{{Adv11Kind::Accrued, m_shown == Adv11SheetType::Full ? m_year : 0}, accrued()}});
    const QString note = raschet();
    setMainEnabled(true);
    RzPanel4->hide();
    warnIfAny(note);
}

void TfAdv11::RzBitBtn12Click()
{
    // Neither the grid nor the table was touched while the panel was open, so cancelling needs no
    // undoing.
    setMainEnabled(true);
    RzPanel4->hide();
}

// ---- the detail list and entry -------------------------------------------------------------

void TfAdv11::openDetails(Adv11Kind kind)
{
    setMainEnabled(false);
    // Must be set before reloadDetails(), which filters by it. It also directs the later adding,
    // editing and deleting to the right kind.
    m_kind = kind;
    reloadDetails(0);
    m_details->first();
    m_detailCaption->setText(kind == Adv11Kind::StartDebt ? u"Введите задолженность на начало периода"_s
                             : kind == Adv11Kind::Paid    ? u"Введите уплату страховых взносов"_s
                                                          : u"Введите задолженность на конец периода"_s);
    RzPanel5->show();
    RzPanel5->raise();
    DBGridEh1->setFocus();
}

// The rows of the open kind, the cursor on the period when it is listed.
void TfAdv11::reloadDetails(int currentPeriod)
{
    std::vector<QVariantList> rows;
    // The year's rows hold several kinds under a (kind, period) key; only those of the open kind
    // go into the list.
    for (const auto& [key, amounts] : sheet().rows(m_year)) {
        if (key.first == m_kind)
            rows.push_back({key.second, amounts.strah, amounts.nakop, amounts.dop});
    }
    m_details->setRows(std::move(rows));
    // Period 0 means there is no row to return to. Otherwise the cursor goes to the last row when
    // the search fails, for instance after a deletion.
    if (currentPeriod != 0 && !m_details->findNearest({currentPeriod}))
        m_details->last();
}

void TfAdv11::setDetailListEnabled(bool on)
{
    for (QWidget* control : std::as_const(m_detailControls))
        control->setEnabled(on);
}

void TfAdv11::showEntered(const Adv11Amounts& amounts)
{
    RzSpinEdit6->setValue(amounts.strah);
    RzSpinEdit7->setValue(amounts.nakop);
    RzSpinEdit8->setValue(amounts.dop);
}

void TfAdv11::RzBitBtn13Click()
{
    // Tells RzBitBtn17Click() that no old row is to be replaced, even though the list cursor still
    // stands on one.
    m_editing = false;
    RzComboBox7->setCurrentIndex(-1);
    showEntered({});
    setDetailListEnabled(false);
    RzPanel6->show();
    RzPanel6->raise();
    RzComboBox7->setFocus();
}

void TfAdv11::RzBitBtn14Click()
{
    if (m_details->isEmpty())
        return;
    // The row under the cursor is the one being replaced. Saving reads its period from the dataset
    // again, which works because the list is disabled until the entry closes.
    m_editing = true;
    chooseText(RzComboBox7, m_details->asString(u"period"_s));
    showEntered({m_details->asFloat(u"strah"_s), m_details->asFloat(u"nakop"_s), m_details->asFloat(u"dop"_s)});
    setDetailListEnabled(false);
    RzPanel6->show();
    RzPanel6->raise();
    RzComboBox7->setFocus();
}

void TfAdv11::RzBitBtn15Click()
{
    if (m_details->isEmpty())
        return;
    const int period = int(m_details->asInteger(u"period"_s));
    if (!confirm(u"Вы действительно хотите\rудалить период\rза "_s + QString::number(period) + u" год?"_s))
        return;
    // An empty value for a key deletes that row. The deleted period is then passed on so that the
    // cursor can settle near its old place.
    sheet().apply(m_year, {{{m_kind, period}, std::nullopt}});
    reloadDetails(period);
}

void TfAdv11::RzBitBtn16Click()
{
    showTotal(m_kind);
    RzPanel5->hide();
    // Opening debts and payments feed the closing debt, so it is recomputed after either was open.
    // After the closing list itself no recalculation runs, which leaves the rows as they were
    // typed.
    const QString note = m_kind != Adv11Kind::EndDebt ? raschet() : QString();
    setMainEnabled(true);
    warnIfAny(note);
}

void TfAdv11::closeEntry()
{
    RzPanel6->hide();
    setDetailListEnabled(true);
    DBGridEh1->setFocus();
}

void TfAdv11::RzBitBtn18Click()
{
    closeEntry();
}

void TfAdv11::RzBitBtn17Click()
{
    if (RzComboBox7->currentText().isEmpty()) {
        refuse(kChooseYear, RzComboBox7);
        return;
    }
    const int period = RzComboBox7->currentText().toInt();
    // Only the closing debt may name a later period, since the overpayment carried forward is kept
    // under the year after the sheet's.
    if (period > m_year && m_kind != Adv11Kind::EndDebt) {
        refuse(u"Введенный расчетный период не может быть\rбольше расчетного периода ведомости."_s, RzComboBox7);
        return;
    }
    // The period of the row under the cursor, or 0 for an empty list. When editing, it is the key
    // of the row to replace.
    const int current = m_details->isEmpty() ? 0 : int(m_details->asInteger(u"period"_s));
    const Adv11Rows rows = sheet().rows(m_year);
    // A new entry may not use a listed period, and an edited one may not move onto another row's.
    // Keeping its own period is allowed: editing 2003 as 2003 passes, while changing it to an
    // existing 2004 is refused.
    if ((!m_editing || period != current) && rows.contains({m_kind, period})) {
        refuse(u"Выбранный расчетный период\rуже существует. Нельзя заводить\rдва одинаковых расчетных периода."_s,
               RzComboBox7);
        return;
    }
    const std::optional<Adv11Amounts> typed = typedAmounts({RzSpinEdit6, RzSpinEdit7, RzSpinEdit8});
    if (!typed)
        return;
    const Adv11Amounts& amounts = *typed;
    Adv11Changes changes;
    // The old row is marked for deletion first. If the period stays the same, the assignment
    // further down overwrites this mark under the same key; if it changes, the old row goes and
    // the new one is written in a single apply().
    if (m_editing)
        changes[{m_kind, current}] = std::nullopt;
    // Three zeros mean no row: an edited row is deleted, and for a new one the changes are empty
    // and nothing is stored.
    if (amounts.isZero()) {
        sheet().apply(m_year, changes);
        reloadDetails(current);
        closeEntry();
        return;
    }
    // Opening debts, payments and a closing row beyond the year are stored as typed, signs
    // included. Only a closing row within the year is split by sign.
    if (m_kind != Adv11Kind::EndDebt || period > m_year) {
        changes[{m_kind, period}] = amounts;
    } else {
        // Overpayments of a period go to the carry row, replacing what it held.
        const auto positive = [](double v) { return std::max(v, 0.0); };
        const auto negative = [](double v) { return std::min(v, 0.0); };
        // With a sheet for 2005 and a closing entry for 2003 of 100, -50 and 0, the 2003 row gets
        // 100, 0, 0 and the 2006 row gets 0, -50, 0. Without a negative amount the 2006 row is
        // left alone.
        changes[{m_kind, period}] =
            Adv11Amounts{positive(amounts.strah), positive(amounts.nakop), positive(amounts.dop)};
        if (amounts.anyNegative())
            changes[{m_kind, m_year + 1}] =
                Adv11Amounts{negative(amounts.strah), negative(amounts.nakop), negative(amounts.dop)};
    }
    sheet().apply(m_year, changes);
    reloadDetails(period);
    closeEntry();
}

// ---- the composition -----------------------------------------------------------------------

void TfAdv11::RzBitBtn2Click()
{
    if (!dateGiven(DBDateTimeEditEh1, u"Дата составления ведомости\rдолжна быть указана."_s))
        return;
    if (!dateGiven(DBDateTimeEditEh2, u"Дата заполнения ведомости\rдолжна быть указана."_s))
        return;
    const QString base = programContext().databasePath();
    const IniFile& ini = programContext().databaseIni();
    // When export parameters are missing the handler stops here, before any control is switched
    // off or a row is written.
    const std::optional<LastSzv4Export> last = LastSzv4Export::read(ini, base);
    if (!last) {
        warn(u"Не все параметры выгрузки СЗВ-4 присутствуют.\rСделайте выгрузку СЗВ-4 перед формированием АДВ-11."_s);
        return;
    }
    // Lives until the handler returns, so these four controls stay off during the closing message
    // as well.
    const ControlsOff off({RzBitBtn1, RzBitBtn2, DBDateTimeEditEh1, DBDateTimeEditEh2});
    Adv11Composed composed;
    {
        // The inner block ends the busy state before a message opens. The callback lets the long
        // composition give the window regular chances to repaint.
        const BusyScope busy(*RzPanel2);
        PaintThrottle painting;
        composed = composeAdv11(base, *last, [&painting] { painting.paintIfDue(); });
    }
    // The composed sheet belongs to the year of the export, which may differ from the year chosen
    // at the start. The window moves to that year before anything is read or written through
    // m_year.
    setYear(last->year);
    // What the year holds has to be read before storeComposed(), which may write the same headers.
    const std::optional<Adv11Header> yearSheet = sheet().header(m_year);
    const bool hasInterim = sheet().header(m_year, Adv11SheetType::Interim).has_value();
    const Adv11Amounts year = composed.yearNow.stated(m_rounding);
    const Adv11SheetUpdate update =
        planComposition(m_year, composedHeader(composed, *last, ini), yearSheet, hasInterim, year,
                        interimChange(composed.yearNow, composed.yearWithoutPackets, m_rounding));
    // Stores the planned sheets before the carry-over further down, so that raschet() works with
    // the new accruals.
    storeComposed(update);
    for (const Adv11Kind kind : {Adv11Kind::StartDebt, Adv11Kind::Paid})
        showTotal(kind);
    const Adv11StartCheck check{.first = m_firstYear, .rounding = m_rounding};
    QStringList notes{composedMessage(composed, *last, update, year)};
    // The operands of << are evaluated from left to right, so the check of the opening debts runs
    // before raschet() changes the closing rows.
    notes << check.ownStartNote(m_year, sheet().rows(m_year), sheet().rows(m_year - 1)) << raschet();
    // Either check may have nothing to say; dropping the empty notes avoids blank lines in the
    // joined message.
    notes.removeAll(QString());
    warn(notes.join(u'\r'));
}

void TfAdv11::storeComposed(const Adv11SheetUpdate& update)
{
    if (update.yearSheet)
        sheet().putHeader(m_year, *update.yearSheet);
    if (update.interimSheet)
        sheet().putHeader(m_year, *update.interimSheet, Adv11SheetType::Interim);
    // Period 0 is where the interim accruals are kept, so emptying that key removes them and
    // leaves the full sheet's row under the year untouched.
    if (update.retireInterim)
        sheet().apply(m_year, {{{Adv11Kind::Accrued, 0}, std::nullopt}});
    // Set before showHeader(), which loads the sheet of this type.
    m_shown = update.shown;
    showHeader();
}

// The sheet of the composed packets: their counts and sums, the two dates at the top, the
// tariffs that lead them and the employer's type of tariff.
Adv11Header TfAdv11::composedHeader(const Adv11Composed& composed, const LastSzv4Export& last,
                                    const IniFile& ini)
{
    Adv11Header header;
    header.tipAdv = last.sheetType;
    header.kolP = composed.packets;
    header.kolSzv = composed.forms;
    header.dForm = DBDateTimeEditEh1->date();
    header.dZapol = DBDateTimeEditEh2->date();
    // The stored full sheet of the year, used below as a fallback for what neither the settings
    // nor the packets supply.
    const std::optional<Adv11Header> stored = sheet().header(m_year);
    const QString regress = ini.readString(u"Rekviz"_s, u"Regress"_s, QString());
    // The setting wins if it is one of the two codes the list knows, then the stored sheet, then
    // the type now chosen in the window.
    header.regr = regress == u"М"_s || regress == u"Р"_s ? regress : stored ? stored->regr : RzComboBox3->code();
    // With no form in any packet no tariff leads: the sheet keeps the one it has.
    header.kateg = composed.mainTariff ? *composed.mainTariff : stored ? stored->kateg : QString();
    header.doptarif = composed.extraTariff ? *composed.extraTariff : RzComboBox5->currentText();
    header.amounts = rounded(composed.total);
    return header;
}

// ---- saving, deleting, printing and leaving ------------------------------------------------

Adv11Header TfAdv11::headerOfControls() const
{
    Adv11Header header;
    header.tipAdv = RzComboBox2->currentText();
    header.kateg = RzComboBox4->currentText();
    header.doptarif = RzComboBox5->currentText();
    header.kolP = int(RzSpinEdit1->value());
    header.kolSzv = int(RzSpinEdit2->value());
    header.regr = RzComboBox3->code();
    header.dForm = DBDateTimeEditEh3->writtenDate();
    header.dZapol = DBDateTimeEditEh4->writtenDate();
    // The amounts come from the grid, so a save writes the figures the user sees in row 2.
    header.amounts = accrued();
    return header;
}

void TfAdv11::RzBitBtn8Click()
{
    // The checks follow the order of the fields and stop at the first gap, so one message appears
    // at a time and nothing is stored until all of them pass.
    if (RzComboBox2->currentText().isEmpty()) {
        refuse(u"Тип ведомости\rдолжен быть указан."_s, RzComboBox2);
        return;
    }
    if (RzComboBox3->currentText().isEmpty()) {
        refuse(u"Тип тарифа\rдолжен быть указан."_s, RzComboBox3);
        return;
    }
    if (RzComboBox4->currentText().isEmpty()) {
        refuse(u"Код основного тарифа\rдолжен быть указан."_s, RzComboBox4);
        return;
    }
    if (!dateGiven(DBDateTimeEditEh3, u"Дата составления ведомости\rдолжна быть указана."_s))
        return;
    if (!dateGiven(DBDateTimeEditEh4, u"Дата заполнения ведомости\rдолжна быть указана."_s))
        return;
    Adv11Header header = headerOfControls();
    // The list's word for "no extra tariff" is stored as an empty code.
    if (header.doptarif == u"НЕТ"_s)
        header.doptarif.clear();
    // Saved under the type on show, so editing an interim sheet does not touch the full sheet of
    // the same year.
    sheet().putHeader(m_year, header, m_shown);
    leave();
}

void TfAdv11::RzBitBtn19Click()
{
    const QString year = QString::number(m_year);
    if (!confirm(u"Вы действительно хотите удалить\rсводную ведомость за\r"_s + year + u" расчетный период?"_s))
        return;
    // Runs only after the confirmation. The window closes afterwards, so no handler goes on
    // working with the fields of the removed sheet.
    sheet().removeSheet(m_year);
    warn(u"Сводная ведомость за\r"_s + year + u" расчетный период удалена."_s);
    leave();
}

void TfAdv11::RzBitBtn9Click()
{
    // The filling date is passed as the text in its field, because showHeader() puts today's date
    // there and not the stored one.
    printAdv11(programContext().databasePath(), m_year, m_shown, DBDateTimeEditEh4->maskedText(), this);
}

void TfAdv11::RzBitBtn1Click()
{
    // Shared by the main exit button, the exit button of the year panel and Escape there. It saves
    // nothing, so edits to the sheet's fields are dropped, while rows already applied to the table
    // are not taken back here.
    leave();
}

} // namespace vorn

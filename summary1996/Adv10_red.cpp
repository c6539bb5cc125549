/*
 * Edits one row of adv10.dbf, the sheet of a category in a quarter, in a window owned by the
 * TfAdv10 list. The constructor builds the boxes and binds each to its field in m_fields, which
 * later clears, loads and stores them all. Finishing a month's box recalculates the column totals,
 * and a changed contribution total in turn recalculates the closing debt. formShow prepares a new
 * or an existing row, check tests the input, and write puts it into the list's own dataset
 * Dbf_adv.
 */
#include "summary1996/Adv10_red.h"

#include "summary1996/Adv10.h"
#include "summary1996/Adv10Totals.h"
#include "forms1996/FormEditing1996.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// Limit of a single month's amount. Twelve such months make 1,199,999,999,988, which still fits
// under kMaxTotal, the limit of the totals and of the closing debt.
constexpr double kMaxAmount = 99'999'999'999.0;
constexpr double kMaxTotal = 9'999'999'999'999.0;
constexpr int kFirstRow = 138;
constexpr int kRowStep = 24;

// Months count from 1: January is at 138 and December at 402. Row 13, at 426, is the line of
// totals.
int rowTop(int month)
{
    return kFirstRow + kRowStep * (month - 1);
}

// Relies on the editor's parent being the TfAdv10 list, whose chosen year and quarter check and
// write use.
TfAdv10& list(const QWidget* editor)
{
    return *qobject_cast<TfAdv10*>(editor->parentWidget());
}

} // namespace

// The twelve boxes in month order, without the total box, so that a total never counts itself.
QList<double> TfAdv10_red::Column::values() const
{
    QList<double> all;
    for (const NumberEdit* box : months)
        all << box->value();
    return all;
}

TfAdv10_red::TfAdv10_red(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fAdv10_red"_s);
    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Сводная ведомость АДВ-10"_s, QRect(16, 4, 600, 24));
    // The header has to be placed before the months: placeMonths connects the date box, which
    // placeHeader creates.
    placeHeader(panel);
    placeMonths(panel);

    auto* save = placeButton(panel, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(490, 462, 140, 32));
    auto* cancel = placeButton(panel, u"RzBitBtn1"_s, u"Отменить"_s, QRect(645, 462, 140, 32));
    connectHandler(save, &QPushButton::clicked, this, &TfAdv10_red::save);
    connectHandler(cancel, &QPushButton::clicked, this, &TfAdv10_red::leave);
}

TfAdv10_red::~TfAdv10_red() = default;

void TfAdv10_red::placeHeader(QWidget* panel)
{
    placeLabel(panel, u"Категория:"_s, QRect(10, 34, 80, 22));
    Combo_kat_pl = placeList(panel, u"Combo_kat_pl"_s, QRect(90, 34, 80, 22));
    placeLabel(panel, u"Количество пачек:"_s, QRect(190, 34, 130, 22));
    NumberEdit* packets = placeNumber(panel, u"RzSpinEdit1"_s, QRect(320, 34, 100, 22), 999'999'999.0);
    placeLabel(panel, u"Количество СЗВ-3:"_s, QRect(440, 34, 130, 22));
    NumberEdit* forms = placeNumber(panel, u"RzSpinEdit2"_s, QRect(570, 34, 100, 22), 999'999'999.0);
    placeLabel(panel, u"Валюта:"_s, QRect(10, 60, 80, 22));
    RzComboBox4 = placeCurrencyBox(panel, QRect(90, 60, 130, 22));
    placeLabel(panel, u"Задолженность на начало периода:"_s, QRect(10, 86, 240, 22));
    Zadol_beg = placeNumber(panel, u"Zadol_beg"_s, QRect(250, 86, 140, 22), kMaxAmount, 2);
    // Debts may be negative, when more was transferred than accrued, so both debt boxes get a
    // range that reaches below zero.
    Zadol_beg->setRange(-999'999'999.0, kMaxAmount);
    placeLabel(panel, u"На конец периода:"_s, QRect(440, 86, 130, 22));
    Zadol_end = placeNumber(panel, u"Zadol_end"_s, QRect(570, 86, 140, 22), kMaxTotal, 2);
    Zadol_end->setRange(-kMaxTotal, kMaxTotal);
    // The closing debt is not typed in; Zadol_begChange works it out from the opening debt and the
    // two contribution totals.
    Zadol_end->setReadOnly(true);
    Zadol_end->setEmptyZeroOnEntry(false);
    // The date comes after the debts: Enter on it goes on to January's earnings.
    placeLabel(panel, u"Дата заполнения:"_s, QRect(440, 60, 130, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, panel);
    DBDateTimeEditEh1->setGeometry(570, 60, 100, 22);

    // The date box is left out because Enter on it has to reach January's earnings, which do not
    // exist yet; placeMonths makes that connection.
    for (QWidget* control : std::initializer_list<QWidget*>{Combo_kat_pl, packets, forms, RzComboBox4, Zadol_beg})
        moveFocusOnEnter(control);
    connectHandler(Zadol_beg, &NumberEdit::editingFinished, this, &TfAdv10_red::Zadol_begChange);
    m_fields.bind(Combo_kat_pl, u"kateg"_s);
    m_fields.bind(packets, u"kol_p"_s);
    m_fields.bind(forms, u"kol_szv"_s);
    m_fields.bind(RzComboBox4, u"money"_s);
    m_fields.bind(Zadol_beg, u"zadol_beg"_s);
    m_fields.bind(Zadol_end, u"zadol_end"_s);
    m_fields.bind(DBDateTimeEditEh1, u"d_zapol"_s);
}

void TfAdv10_red::placeMonths(QWidget* panel)
{
    static const QString months[] = {u"Январь"_s,   u"Февраль"_s, u"Март"_s,   u"Апрель"_s,
                                     u"Май"_s,      u"Июнь"_s,    u"Июль"_s,   u"Август"_s,
                                     u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s, u"Декабрь"_s};
    const std::pair<QString, QRect> titles[] = {
        {u"Заработок"_s, QRect(100, 116, 130, 20)},   {u"В т.ч. больничн."_s, QRect(235, 116, 130, 20)},
        {u"Ср.числ."_s, QRect(370, 116, 70, 20)},      {u"Тариф"_s, QRect(445, 116, 50, 20)},
        {u"Начислено"_s, QRect(500, 116, 140, 20)},    {u"Перечислено"_s, QRect(645, 116, 140, 20)}};
    for (const auto& [title, rect] : titles)
        placeLabel(panel, title, rect)->setAlignment(Qt::AlignCenter);
    for (int month = 1; month <= 12; ++month)
        placeLabel(panel, months[month - 1], QRect(10, rowTop(month), 90, 22));
    placeLabel(panel, u"Итого:"_s, QRect(10, rowTop(13), 90, 22));

    // Created column by column, which is the order Enter and Tab walk them.
    m_earnings = placeColumn(panel, 3, u"sum"_s, 100, 130, 2, true);
    // The number names the column's first box, and each column's range must stay clear of the
    // others: sick-leave pay takes 16 to 27 with its total at 28, and accrued contributions start
    // at 29.
    m_sickPay = placeColumn(panel, 16, u"netr"_s, 235, 130, 2, true);
    // Headcounts are not added up, so this column has no total box and none of the total handlers
    // may use it.
    m_headcount = placeColumn(panel, 55, u"chisl"_s, 370, 70, 0, false);
    placeTariffs(panel, 445);
    m_accrued = placeColumn(panel, 29, u"nach"_s, 500, 140, 2, true);
    m_transferred = placeColumn(panel, 42, u"perech"_s, 645, 140, 2, true);

    // Earnings and sick-leave pay share a handler because both totals are plain sums of the
    // months.
    for (const Column* column : {&m_earnings, &m_sickPay})
        for (NumberEdit* box : column->months)
            connectHandler(box, &NumberEdit::editingFinished, this, &TfAdv10_red::RzSpinEdit3Change);
    for (NumberEdit* box : std::as_const(m_accrued.months))
        connectHandler(box, &NumberEdit::editingFinished, this, &TfAdv10_red::RzSpinEdit29Change);
    for (NumberEdit* box : std::as_const(m_transferred.months))
        connectHandler(box, &NumberEdit::editingFinished, this, &TfAdv10_red::RzSpinEdit42Change);
    // The total boxes are read-only, so their text changes from code. Listening to the text rather
    // than to the end of editing lets the closing debt follow each new total.
    for (const Column* column : {&m_accrued, &m_transferred})
        connectHandler(column->total, &NumberEdit::textChanged, this, &TfAdv10_red::Zadol_begChange);
    connect(DBDateTimeEditEh1, &QLineEdit::returnPressed, m_earnings.months.constFirst(),
            qOverload<>(&QWidget::setFocus));
}

// Builds a column of twelve month boxes, with a read-only total below them if asked for, and binds
// them all. For the field "nach" the months go to nach_01 to nach_12 and the total to nach itself.
TfAdv10_red::Column TfAdv10_red::placeColumn(QWidget* panel, int firstNumber, const QString& field, int left,
                                             int width, int decimals, bool totalled)
{
    // A column without decimals holds headcounts and gets the smaller limit.
    const double maximum = decimals == 0 ? 999'999'999.0 : kMaxAmount;
    Column column;
    for (int month = 1; month <= 12; ++month) {
        NumberEdit* box = placeNumber(panel, u"RzSpinEdit"_s + QString::number(firstNumber + month - 1),
                                      QRect(left, rowTop(month), width, 22), maximum, decimals);
        moveFocusOnEnter(box);
        m_fields.bind(box, field + u'_' + monthSuffix(month));
        column.months << box;
    }
    if (totalled) {
        column.total = placeNumber(panel, u"RzSpinEdit"_s + QString::number(firstNumber + 12),
                                   QRect(left, rowTop(13), width, 22), kMaxTotal, decimals);
        column.total->setReadOnly(true);
        column.total->setEmptyZeroOnEntry(false);
        m_fields.bind(column.total, field);
    }
    return column;
}

void TfAdv10_red::placeTariffs(QWidget* panel, int left)
{
    // 4 is skipped because RzComboBox4 is the currency box of the header.
    const int numbers[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int month = 1; month <= 12; ++month) {
        QComboBox* tariff = placeList(panel, u"RzComboBox"_s + QString::number(numbers[month - 1]),
                                      QRect(left, rowTop(month), 50, 22));
        tariff->addItems({u"М"_s, u"Р"_s});
        // A month starts without a tariff sign; otherwise the list would show its first item as if
        // it had been chosen.
        tariff->setCurrentIndex(-1);
        moveFocusOnEnter(tariff);
        m_fields.bind(tariff, u"regr_"_s + monthSuffix(month));
    }
}

// Offers only the codes of the rows whose period is 2, in the order of the kod_pfr index.
void TfAdv10_red::fillCategories()
{
    DbfDataset categories;
    openBaseTable(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    QStringList codes;
    for (categories.first(); !categories.eof(); categories.next()) {
        if (categories.asInteger(u"period"_s) == 2)
            codes << categories.asString(u"kod_kat"_s);
    }
    setItems(Combo_kat_pl, codes);
}

// The order matters: the categories are listed before a row is loaded into the boxes, and the
// currency and today's date are set before the load, so that an existing row's own values replace
// these defaults.
void TfAdv10_red::formShow()
{
    fillCategories();
    m_fields.clear();
    RzComboBox4->selectCode(u"РУБ"_s);
    DBDateTimeEditEh1->setDate(today());
    // EditMode 1 opens the list's current row. With 0, the mode for adding, the boxes keep the
    // defaults.
    if (EditMode == 1)
        m_fields.load(hostDataset(parentWidget(), u"Dbf_adv"_s));
    Combo_kat_pl->setFocus();
}

void TfAdv10_red::RzSpinEdit3Change()
{
    m_earnings.total->setValue(Adv10Totals::sum(m_earnings.values()));
    m_sickPay.total->setValue(Adv10Totals::sum(m_sickPay.values()));
}

// Each month already includes the months before it: 100, 250 and 400 for January to March make a
// total of 400, not 750.
void TfAdv10_red::RzSpinEdit29Change()
{
    m_accrued.total->setValue(Adv10Totals::cumulative(m_accrued.values()));
}

void TfAdv10_red::RzSpinEdit42Change()
{
    m_transferred.total->setValue(Adv10Totals::cumulative(m_transferred.values()));
}

// Runs when the opening debt or a contribution total changes. An opening debt of -50 with 400
// accrued and 300 transferred leaves 50 at the end.
void TfAdv10_red::Zadol_begChange()
{
    Zadol_end->setValue(
        Adv10Totals::endDebt(Zadol_beg->value(), m_accrued.total->value(), m_transferred.total->value()));
}

// Stops at the first failing condition and passes refuse the box concerned. A new row must also
// differ from the existing ones in its year, quarter and category taken together.
bool TfAdv10_red::check()
{
    if (Combo_kat_pl->currentText().isEmpty())
        return refuse(u"Категория плательщика\rдолжна быть указана."_s, Combo_kat_pl);
    if (RzComboBox4->code().isEmpty())
        return refuse(u"Вид валюты\rдолжен быть указан."_s, RzComboBox4);
    if (DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата заполнения\rдолжна быть указана."_s, DBDateTimeEditEh1);
    if (EditMode == 0) {
        const TfAdv10& sheets = list(this);
        // A separate dataset does the lookup, so the list's own dataset keeps its current row.
        DbfDataset others;
        openBaseTable(others, u"adv10.dbf"_s, u"Period"_s);
        const QString category = Combo_kat_pl->currentText();
        if (others.findKey({sheets.yearText().toInt(), sheets.quarterText().toInt(), category}))
            return refuse(u"Сводная ведомость по\rкатегории "_s + category + u" уже существует"_s, Combo_kat_pl);
    }
    return true;
}

// Year and quarter have no boxes here: a new row takes them from the list's selection, and an
// edited row keeps its own.
void TfAdv10_red::write(RowWrites& writes)
{
    Dataset& sheets = hostDataset(parentWidget(), u"Dbf_adv"_s);
    if (EditMode == 0) {
        const TfAdv10& host = list(this);
        // The new row has to be begun before values are set, or they would not go into it.
        writes.append(sheets);
        sheets.setValue(u"period"_s, host.yearText().toInt());
        sheets.setValue(u"kvartal"_s, host.quarterText().toInt());
    } else {
        writes.edit(sheets);
    }
    // Stores all bound boxes in both modes, including the calculated totals and the closing debt.
    m_fields.store(sheets);
}

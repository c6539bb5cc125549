#include "calculations/Rv3_red.h"

#include "calculations/CalculationPages.h"
#include "calculations/CalculationTables.h"
#include "calculations/CalculationTitle.h"
#include "calculations/CellBinding.h"
#include "platform/data/Dataset.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "shell/context/ProgramContext.h"
#include "shell/kit/BaseTables.h"
#include "shell/kit/Placing.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QHash<int, QString> kLineLabels{
    {100, u"Остаток взносов на начало расчетного периода\r(+)за плательщиком, (-)переплата"_s},
    {110, u"Начислено взносов с начала\rрасчетного периода"_s},
    {111, u"в том числе за последние три месяца отчетного периода: 1 месяц"_s},
    {112, u"2 месяц"_s},
    {113, u"3 месяц"_s},
    {114, u"Итого (111+112+113)"_s},
    {120, u"Доначислено взносов с начала\rрасчетного периода"_s},
    {130, u"Всего к уплате (100+110+120)"_s},
    {140, u"Уплачено с начала расчетного периода"_s},
    {141, u"1 месяц"_s},
    {142, u"2 месяц"_s},
    {143, u"3 месяц"_s},
    {144, u"Итого (141+142+143)"_s},
    {150, u"Остаток взносов на конец расчетного периода\r(+)за плательщиком, (-)переплата (130-140)"_s},
    {200, u"Сумма выплат и иных вознаграждений,\rначисленных в пользу членов летных эпипажей\r"
          u"в соответствии со ст.4 Федерального закона\rот 27.11.01 №155-ФЗ "
          u"\"О дополнительном\rсоциальном обеспечении членов летных экипажей\r"
          u"воздушных судов гражданской авиации\""_s},
    {510, u"Остаток страх.взносов на начало расч.периода\r(+)за плательщиком, (-)переплата"_s},
    {520, u"Уплачено с начала расчетного периода"_s},
    {530, u"Остаток страх.взносов на начало расч.периода\r(+)за плательщиком, (-)переплата (510-520)"_s},
};

} // namespace

TfRv3_red::TfRv3_red(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fRv3_red"_s);
    RzPageControl1 = placeEditorPages(this, u"Расчет взносов РВ-3"_s);

    buildTitlePage(addCalculationPage(*RzPageControl1, u"Титульный лист"_s, u"Титульный лист формы РВ-3"_s));

    QWidget* section1 = addCalculationPage(*RzPageControl1, u"Раздел 1"_s,
                                           u"Раздел 1. Расчет по начисленным и уплаченным взносам"_s);
    JvScrollBox1 = placeCells(section1, {u"JvScrollBox1"_s,
                                         {100, 110, 111, 112, 113, 114, 120, 130, 140, 141, 142, 143, 144, 150},
                                         {3},
                                         {u"Взносы по\rдополнительному тарифу"_s},
                                         kLineLabels,
                                         QRect(4, 30, 776, 370),
                                         true});

    QWidget* section2 = addCalculationPage(*RzPageControl1, u"Раздел 2"_s,
                                           u"Раздел 2. Расчет базы для начисления взносов по дополнительномутарифу"_s);
    JvScrollBox2 = placeCells(section2, {u"JvScrollBox2"_s,
                                         {200},
                                         {3, 4, 5, 6},
                                         {u"Всего с начала\rрасчет.период."_s, u"1 месяц"_s, u"2 месяц"_s, u"3 месяц"_s},
                                         kLineLabels,
                                         QRect(4, 30, 776, 200),
                                         false});

    QWidget* section3 = addCalculationPage(
        *RzPageControl1, u"Раздел 3"_s,
        u"Раздел 3. Сведения о состоянии задолженности (переплаты) по взносам по дополнительному\r"
        u"тарифу, образовавшееся по состоянию на 31 декабря 2009 года"_s);
    placeCells(section3, {u"ScrollBox3"_s, {510, 520, 530}, {3}, {u"Сумма взноса"_s}, kLineLabels,
                          QRect(4, 44, 600, 200), false});

    RzBitBtn1 = placeButton(this, u"RzBitBtn1"_s, u"Сохранить"_s, QRect(500, 470, 140, 32));
    RzBitBtn2 = placeButton(this, u"RzBitBtn2"_s, u"Отменить"_s, QRect(650, 470, 140, 32));
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, [this] { save(); });
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfRv3_red::RzBitBtn2Click);
    connectHandler(RzPageControl1, &QTabWidget::currentChanged, this, [this] {
        if (RzPageControl1->currentIndex() == 1)
            JvScrollBox1->setFocus();
    });
    m_cells = new CellBinding(m_sheet, this);
}

TfRv3_red::~TfRv3_red()
{
    // The cells go with the window's children, after the sheet: they must not reach it then.
    delete m_cells;
}

void TfRv3_red::buildTitlePage(QWidget* page)
{
    const auto label = [page](const QString& text, int top) {
        placeLabel(page, shownText(text), QRect(8, top, 240, 22));
    };
    label(u"Календарный год:"_s, 34);
    Year = placeList(page, u"Year"_s, QRect(258, 34, 100, 22));
    label(u"Отчетный период:"_s, 60);
    Period = new CodeComboBox(u"Period"_s, page);
    Period->setGeometry(258, 60, 180, 22);
    label(u"Номер корректировки:"_s, 86);
    Korr = placeCounter(page, u"Korr"_s, 999, QRect(258, 86, 80, 22));
    connectHandler(Korr, &QAbstractSpinBox::editingFinished, this, [this] { korr(); });
    label(u"Код тарифа:"_s, 112);
    Tarif = placeList(page, u"Tarif"_s, QRect(258, 112, 80, 22));
    label(u"Количество застраховынных лиц:"_s, 138);
    Kol_zl = placeCounter(page, u"Kol_zl"_s, 999999, QRect(258, 138, 100, 22));
    placeLabel(page, shownText(u"Количество листов\rподтверждающих документов:"_s), QRect(400, 34, 200, 40));
    Kol_list = placeCounter(page, u"Kol_list"_s, 999, QRect(610, 40, 80, 22));
    placeLabel(page, u"Дата заполнения:"_s, QRect(400, 86, 200, 22));
    D_zapol = new DateEdit(u"D_zapol"_s, page);
    D_zapol->setGeometry(610, 86, 90, 22);
    for (QWidget* w : std::initializer_list<QWidget*>{Year, Period, Tarif})
        moveFocusOnEnter(w);
    representative = new RepresentativeBlock(*this, page, 8, 170, u"DBDateTimeEditEh5"_s);
    connectHandler(D_zapol, &QLineEdit::returnPressed, this, [this] { representative->Tip_plat->setFocus(); });
}

Dataset& TfRv3_red::calculations() const
{
    return hostDataset(parentWidget(), u"Dbf_Rv3"_s);
}

int TfRv3_red::korr()
{
    const qint64 bounded = std::clamp<qint64>(roundHalfEven(Korr->value()), 0, 999);
    if (Korr->text() != QString::number(bounded))
        Korr->setValue(double(bounded));
    return int(bounded);
}

void TfRv3_red::formShow()
{
    const QString folder = programContext().databasePath();
    representative->start(folder);
    setItems(Tarif, categoryCodes(folder, 4));
    fillCalculationYears(*Year, calculationYearRows(folder));
    D_zapol->setDate(today());
    fillReportingPeriods(*Period, PeriodCodes::TwoDigits);
    if (EditMode == 1)
        loadCalculation(calculations());
    else
        proposeYearAndPeriod(*Year, *Period, today());
    representative->Tip_platChange();
    RzPageControl1->setCurrentIndex(0);
    for (QScrollArea* box : {JvScrollBox1, JvScrollBox2})
        box->verticalScrollBar()->setValue(0);
}

void TfRv3_red::loadCalculation(const Dataset& row)
{
    Year->setCurrentIndex(Year->findText(row.asString(u"year"_s)));
    if (!Period->selectCode(QString::number(row.asInteger(u"period"_s))))
        Period->setCurrentIndex(-1);
    Korr->setValue(double(row.asInteger(u"korr"_s)));
    Tarif->setCurrentIndex(Tarif->findText(row.asString(u"tarif"_s)));
    Kol_zl->setValue(double(row.asInteger(u"kol_zl"_s)));
    Kol_list->setValue(double(row.asInteger(u"kol_list"_s)));
    representative->load(row);
    D_zapol->setDate(row.asDate(u"d_zapol"_s));
    for (const QString& cell : Rv3Sheet::storedCells)
        m_sheet.assign(cell, roundHalfEven(row.asFloat(cell.toLower())));
}

bool TfRv3_red::check()
{
    if (Year->currentText().isEmpty())
        return refuse(u"Календарный год\rдолжен быть заполнен!"_s, Year);
    if (Period->currentIndex() < 0)
        return refuse(u"Отчетный период\rдолжен быть заполнен!"_s, Period);
    if (Tarif->currentText().isEmpty())
        return refuse(u"Код тарифа\rдолжен быть заполнен!"_s, Tarif);
    if (const auto missing = representative->refusal())
        return refuse(missing->message, missing->control);
    const QVariantList key =
        calculationKey(Year->currentText().toInt(), Period->code().toInt(), Tarif->currentText(), korr());
    const bool taken = EditMode == 0 ? calculationExists(calculations(), key)
                                     : otherCalculationExists(calculations(), key, DocNumber);
    if (taken)
        return refuse(u"Форма с данным годом, отчетным\rпериодом, тарифом и корректировкой\rуже существует.\r"
                      u"Такая форма может быть только одна."_s,
                      Year);
    return true;
}

void TfRv3_red::write(RowWrites& writes)
{
    Dataset& row = calculations();
    if (EditMode == 0) {
        writes.append(row);
        row.setValue(u"num_doc"_s, DocNumber);
        row.setValue(u"check"_s, false);
    } else {
        writes.edit(row);
    }
    row.setValue(u"year"_s, Year->currentText().toInt());
    row.setValue(u"period"_s, Period->code().toInt());
    row.setValue(u"korr"_s, korr());
    row.setValue(u"tarif"_s, Tarif->currentText());
    row.setValue(u"kol_zl"_s, roundHalfEven(Kol_zl->value()));
    row.setValue(u"kol_list"_s, roundHalfEven(Kol_list->value()));
    representative->store(row);
    row.setValue(u"d_zapol"_s, D_zapol->date());
    for (const QString& cell : Rv3Sheet::storedCells)
        row.setValue(cell.toLower(), m_sheet.value(cell));
}

void TfRv3_red::RzBitBtn2Click()
{
    leave();
}

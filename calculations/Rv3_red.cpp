#include "calculations/Rv3_red.h"

#include "calculations/CalculationPages.h"
#include "calculations/CalculationTables.h"
#include "calculations/CalculationTitle.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/kit/Placing.h"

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
    : SheetEditor(parent, {.objectName = u"fRv3_red"_s, .heading = u"Расчет взносов РВ-3"_s,
                           .titleHeading = u"Титульный лист формы РВ-3"_s, .calculations = u"Dbf_Rv3"_s,
                           .title = {.tariffLabel = u"Код тарифа:"_s,
                                     .insuredLabel = u"Количество застраховынных лиц:"_s,
                                     .representativeTop = 170, .issueDateName = u"DBDateTimeEditEh5"_s}})
{
    connectHandler(title->Korr, &QAbstractSpinBox::editingFinished, this, [this] { boundKorr(); });

    QWidget* section1 = addCalculationPage(*RzPageControl1, u"Раздел 1"_s,
                                           u"Раздел 1. Расчет по начисленным и уплаченным взносам"_s);
    JvScrollBox1 = placeCells(section1, {.name = u"JvScrollBox1"_s,
                                         .lines = {100, 110, 111, 112, 113, 114, 120, 130, 140, 141, 142, 143, 144,
                                                   150},
                                         .columns = {3},
                                         .titles = {u"Взносы по\rдополнительному тарифу"_s},
                                         .labels = kLineLabels,
                                         .rect = QRect(4, 30, 776, 370)});

    QWidget* section2 = addCalculationPage(*RzPageControl1, u"Раздел 2"_s,
                                           u"Раздел 2. Расчет базы для начисления взносов по дополнительномутарифу"_s);
    JvScrollBox2 = placeCells(section2, {.name = u"JvScrollBox2"_s,
                                         .lines = {200},
                                         .columns = {3, 4, 5, 6},
                                         .titles = periodTitles(),
                                         .labels = kLineLabels,
                                         .rect = QRect(4, 30, 776, 200),
                                         .wheelScrolls = false,
                                         .band = lastMonthsBand()});

    QWidget* section3 = addCalculationPage(
        *RzPageControl1, u"Раздел 3"_s,
        u"Раздел 3. Сведения о состоянии задолженности (переплаты) по взносам по дополнительному\r"
        u"тарифу, образовавшееся по состоянию на 31 декабря 2009 года"_s);
    placeCells(section3, {.name = u"ScrollBox3"_s,
                          .lines = {510, 520, 530},
                          .columns = {3},
                          .titles = {u"Сумма взноса"_s},
                          .labels = kLineLabels,
                          .rect = QRect(4, 44, 600, 200),
                          .wheelScrolls = false});

    placeSaveAndCancel();
    connectHandler(RzPageControl1, &QTabWidget::currentChanged, this, [this] {
        if (RzPageControl1->currentIndex() == 1)
            JvScrollBox1->setFocus();
    });
    bindCells();
}

void TfRv3_red::boundKorr()
{
    const qint64 bounded = std::clamp<qint64>(title->correction(), 0, 999);
    if (title->Korr->text() != QString::number(bounded))
        title->Korr->setValue(double(bounded));
}

void TfRv3_red::startPages(const QString& databasePath)
{
    setItems(title->Tarif, categoryCodes(databasePath, 4));
    for (QScrollArea* box : {JvScrollBox1, JvScrollBox2})
        box->verticalScrollBar()->setValue(0);
}

// The key takes the correction number as the title page stores it.
bool TfRv3_red::checkPages()
{
    boundKorr();
    return true;
}

void TfRv3_red::storeCells(Dataset& row)
{
    for (const QString& cell : Rv3Sheet::storedCells)
        row.setValue(cell.toLower(), m_sheet.value(cell));
}

#include "calculations/Rsv1zl.h"

#include "calculations/CalculationPages.h"
#include "calculations/CalculationTables.h"
#include "calculations/CalculationTitle.h"
#include "calculations/ContributionLines.h"
#include "calculations/PersonRows.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QList<int> kPeriodColumns{3, 4, 5, 6};
const QString kNoTariff = u"Код тарифа\rдолжен быть заполнен!"_s;
const QString kNoYear = u"Календарный год\rдолжен быть заполнен!"_s;
const QString kSection4 = u"Раздел 4. Основания для применения пониженного тарифа"_s;

// The lines of section 3 for disabled workers: with any of them filled, section 4.1 must be.
const QList<int> kDisabledWorkerLines{301, 302, 311, 312, 314, 315, 317, 318, 341, 342, 343, 344};

// What the lines of a tariff row are called beside their codes.
const QHash<int, QString> kTariffLineLabels{
    {200, u"всего (201+202)"_s},
    {201, u"1966г.р. и старше"_s},
    {202, u"1967г.р. и моложе"_s},
    {210, u"всего (211+212)"_s},
    {211, u"ч.1,2 ст.9 \rФедерального\rзакона  от \r24.07.2009 \r№212-ФЗ"_s},
    {214, u"п.1 ч.3 ст.9 ФЗ\rот 24.07.2009 \r№212-ФЗ"_s},
    {216, u"всего (217+218)"_s},
    {220, u"1966г.р. и старше\r(201-211-214-217)"_s},
    {221, u"1967г.р. и моложе\r(202-212-215-218)"_s},
    {230, u"База для начисления страховых взносов на обя-\rзательное медицинск. страхование (200-210-216)"_s},
    {241, u"Страховая часть"_s},
    {242, u"Накопит. часть"_s},
    {243, u"ФФОМС"_s},
    {244, u"ТФОМС"_s},
};

} // namespace

TfRsv1zl::TfRsv1zl(QWidget* parent)
    : SheetEditor(parent, {.objectName = u"fRsv1zl"_s, .heading = u"Расчет страховых взносов РСВ-1"_s,
                           .titleHeading = u"Титульный лист формы РСВ-1"_s, .calculations = u"Dbf_Rsv1"_s,
                           .title = {.tariffLabel = u"Основной код тарифа:"_s,
                                     .insuredLabel = u"Количество застраховынных лиц:"_s,
                                     .headcount = true, .representativeTop = 190},
                           .rates = true})
{
    QWidget* section1 = addPage(u"Раздел 1"_s, u"Раздел 1. Расчет по начисленным и уплаченным страховым взносам"_s);
    JvScrollBox1 = addCells({.name = u"JvScrollBox1"_s,
                             .lines = {100, 110, 111, 112, 113, 114, 120, 130, 140, 141, 142, 143, 144, 150},
                             .columns = kPeriodColumns,
                             .titles = {u"Страховая\rчасть ПФ"_s, u"Накопительная\rчасть ПФ"_s, u"ФФОМС"_s, u"ТФОМС"_s},
                             .rect = QRect(4, 30, 776, 370)},
                            section1);

    QWidget* section2 = addPage(u"Раздел 2"_s, u"Раздел 2. Расчет страховых взносов по тарифу (без учета раздела 3)"_s);
    DBGridEh3 = new DataGrid(u"DBGridEh3"_s, section2);
    DBGridEh3->setGeometry(4, 30, 600, 370);
    DBGridEh3->setColumns({{u"tarif2"_s, u"Тариф"_s, 60},
                           GridColumn::numberColumn(u"s_241_3"_s, u"Страховая"_s, 120, 0),
                           GridColumn::numberColumn(u"s_242_3"_s, u"Накопительная"_s, 120, 0),
                           GridColumn::numberColumn(u"s_243_3"_s, u"ФФОМС"_s, 120, 0),
                           GridColumn::numberColumn(u"s_244_3"_s, u"ТФОМС"_s, 120, 0)});
    RzBitBtn14 = placeRowButtons(this, DBGridEh3, {u"RzBitBtn14"_s, u"RzBitBtn15"_s, u"RzBitBtn16"_s},
                                 [this] { RzBitBtn14Click(); }, [this] { RzBitBtn15Click(); },
                                 [this] { RzBitBtn16Click(); });

    QWidget* section3 = addPage(u"Раздел 3"_s, u"Раздел 3. Расчет страховых взносов по пониженному тарифу\r"
                                               u"в отношении отдельных работников"_s);
    JvScrollBox3 = addCells(
        {.name = u"JvScrollBox3"_s,
         .lines = {300, 301, 302, 310, 311, 312, 314, 315, 316, 317, 318, 320, 321, 330, 341, 342, 343, 344,
                   350, 351, 352, 360, 361, 362, 363, 364, 365, 370, 371, 380, 391, 392, 393, 394},
         .columns = kPeriodColumns,
         .titles = periodTitles(),
         .rect = QRect(4, 44, 776, 356),
         .captions = {{300, u"В отношении выплат в пользу работников, являющимися инвалидами I,II или III группы"_s},
                      {350, u"В отношении выплат в пользу работников, занятых в деятельности, облагаемой ЕНВД"_s}}},
        section3);

    QWidget* section41 = addPage(u"Раздел 4.1"_s, kSection4);
    const int workersTop = placeSubheading(
        section41, u"4.1. Сведения, необходимые для применения пониженного тарифа, установленного пунктом 2 части 2 "
                   u"статьи 57 \rи пунктом 4 части 1 статьи 58 Федерального закона от 24 июля 2009г. №212-ФЗ"_s);
    addPersonRows(section41, QRect(4, workersTop + 2, 600, 398 - workersTop),
                  GridColumn::numberColumn(u"sum0"_s, u"Сумма"_s, 120, 0));

    QWidget* section42 = addPage(u"Раздел 4.2"_s, kSection4);
    const int sharesTop = placeSubheading(
        section42, u"4.2. Расчет соответствия условий на право применения пониженного тарифа для уплаты страховых "
                   u"взносов,\rустановленного пунктом 2 части 2 статьи 57 и пунктом 4 части 1 статьи 58\r"
                   u"Федерального закона от 24 июля 2009г. №212-ФЗ"_s);
    JvScrollBox4 = addCells({.name = u"JvScrollBox4"_s,
                             .lines = {421, 422, 423, 424, 425, 426, 427, 428, 429},
                             .columns = kPeriodColumns,
                             .titles = periodTitles(),
                             .rect = QRect(4, sharesTop + 2, 776, 398 - sharesTop)},
                            section42);

    QWidget* section5 = addPage(u"Раздел 5"_s, u"Раздел 5. Сведения о состоянии задолженности (переплаты) на обязательное\r"
                                               u"пенсионное страхование, образовавшееся по состоянию на 31 декабря 2009 года"_s);
    addCells({.name = u"ScrollBox5"_s,
              .lines = {510, 520, 530},
              .columns = {3, 4},
              .titles = {u"На страховую\rчасть пенсии"_s, u"На накопительную\rчасть пенсии"_s},
              .rect = QRect(4, 44, 500, 200),
              .wheelScrolls = false},
             section5);

    RzBitBtn17 = placeButton(this, u"RzBitBtn17"_s, u"Расчет взносов раздела 3"_s, QRect(8, 470, 230, 32));
    placeSaveAndCancel(RzBitBtn17);
    connectHandler(RzBitBtn17, &QPushButton::clicked, this, &TfRsv1zl::RzBitBtn17Click);
    connectHandler(RzPageControl1, &QTabWidget::currentChanged, this, [this] {
        const int page = RzPageControl1->currentIndex();
        if (QScrollArea* box = page == 1 ? JvScrollBox1 : page == 3 ? JvScrollBox3 : page == 5 ? JvScrollBox4 : nullptr)
            box->setFocus();
    });

    buildTariffPanel();
    buildWorkerPanel();
    setChildTables({{u"Dbf_Rsv1zl"_s, u"rsv1zl.dbf"_s, u"fio"_s, persons->DBGridEh2, &persons->rows},
                    {u"Dbf_Rsv1ras"_s, u"rsv1ras.dbf"_s, u"tarif"_s, DBGridEh3, &Dbf_Rsv1ras}});
    bindCells();
}

QWidget* TfRsv1zl::addPage(const QString& caption, const QString& heading)
{
    return addCalculationPage(*RzPageControl1, caption, heading);
}

QScrollArea* TfRsv1zl::addCells(CellGrid grid, QWidget* parent)
{
    grid.labels = kTariffLineLabels;
    return placeCells(parent, grid);
}

void TfRsv1zl::buildTariffPanel()
{
    RzPanel4 = placePanel(this, u"RzPanel4"_s, u"Введите данные раздела 2 (без учета раздела 3)"_s, QRect(4, 30, 792, 434));
    placeLabel(RzPanel4, u"Код тарифа:"_s, QRect(8, 30, 90, 22));
    Tarif2 = placeList(RzPanel4, u"Tarif2"_s, QRect(100, 30, 80, 22));
    moveFocusOnEnter(Tarif2);
    JvScrollBox2 = addCells(
        {.name = u"JvScrollBox2"_s,
         .lines = {200, 201, 202, 210, 211, 212, 214, 215, 216, 217, 218, 220, 221, 230, 241, 242, 243, 244},
         .columns = kPeriodColumns,
         .titles = periodTitles(),
         .rect = QRect(4, 58, 784, 330),
         .band = lastMonthsBand()},
        RzPanel4);
    scrollOnWheel(Tarif2, JvScrollBox2);
    auto* compute = placeButton(RzPanel4, u"RzBitBtn11"_s, u"Расчет взносов"_s, QRect(8, 394, 200, 32));
    auto* accept = placeButton(RzPanel4, u"RzBitBtn12"_s, u"Сохранить"_s, QRect(480, 394, 140, 32));
    auto* cancel = placeButton(RzPanel4, u"RzBitBtn13"_s, u"Отменить"_s, QRect(640, 394, 140, 32));
    connectHandler(compute, &QPushButton::clicked, this, &TfRsv1zl::RzBitBtn11Click);
    connectHandler(accept, &QPushButton::clicked, this, &TfRsv1zl::RzBitBtn12Click);
    connectHandler(cancel, &QPushButton::clicked, this, &TfRsv1zl::RzBitBtn13Click);
}

void TfRsv1zl::buildWorkerPanel()
{
    persons->placePanel(QRect(120, 60, 560, 330));
    const int issued = persons->addRow(u"Дата выдачи справки МСЭ:"_s);
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, persons->RzPanel2);
    DBDateTimeEditEh1->setGeometry(250, issued, 90, 22);
    const int ends = persons->addRow(u"Дата окончания действия МСЭ:"_s);
    DBDateTimeEditEh2 = new DateEdit(u"DBDateTimeEditEh2"_s, persons->RzPanel2);
    DBDateTimeEditEh2->setGeometry(250, ends, 90, 22);
    persons->bind(DBDateTimeEditEh1, u"d_vid"_s);
    persons->bind(DBDateTimeEditEh2, u"d_deyst"_s);
    persons->addSums({u"Суммы выплат всего:"_s, u"Суммы выплат за 1 месяц:"_s, u"Суммы выплат за 2 месяц:"_s,
                      u"Суммы выплат за 3 месяц:"_s},
                     {u"sum0"_s, u"sum1"_s, u"sum2"_s, u"sum3"_s});
    persons->placeButtons({{u"RzBitBtn6"_s, u"Сохранить"_s, QRect(110, 290, 140, 32)},
                           {u"RzBitBtn7"_s, u"Отменить"_s, QRect(260, 290, 140, 32)},
                           {u"RzBitBtn8"_s, u"Выбрать"_s, QRect(410, 290, 140, 32)}});
    persons->rules.accepted = [this] {
        if (DBDateTimeEditEh1->isEmpty())
            return vorn::refuse(u"Дата выдачи справки МСЭ\rдолжна быть заполнена!"_s, DBDateTimeEditEh1);
        const QDate issued = DBDateTimeEditEh1->date();
        const QDate ends = DBDateTimeEditEh2->date();
        if (ends.isValid() && issued.isValid() && issued > ends)
            return vorn::refuse(u"Дата выдачи справки МСЭ\rдолжна быть меньше\rдаты окончания справки МСЭ!"_s,
                           DBDateTimeEditEh1);
        return true;
    };
}

void TfRsv1zl::startPages(const QString& databasePath)
{
    const QStringList codes = categoryCodes(databasePath, 4);
    setItems(title->Tarif, QStringList{u"00"_s} + codes);
    setItems(Tarif2, codes);
    for (QScrollArea* box : {JvScrollBox1, JvScrollBox2, JvScrollBox3, JvScrollBox4})
        box->verticalScrollBar()->setValue(0);
}

// --- saving and leaving ---

bool TfRsv1zl::checkPages()
{
    if (Dbf_Rsv1ras->isEmpty())
        return refuse(u"Данные в разделе 2\rдолжны быть заполнены\rхотя бы для одного тарифа!"_s, RzBitBtn14);
    const auto anyFilled = [this](const QList<int>& lines) {
        for (const int line : lines) {
            for (const int column : kPeriodColumns) {
                if (m_sheet.value(cellName(line, column)) != 0)
                    return true;
            }
        }
        return false;
    };
    if (persons->rows->isEmpty() && anyFilled(kDisabledWorkerLines))
        return refuse(u"Данные в разделе 4.1\rдолжны быть заполнены\rтак как заполнен раздел 3\r"
                      u"в отношении работников-инвалидов!"_s,
                      persons->RzBitBtn3);
    if (anyFilled({421, 422}) && anyFilled({424, 425, 427, 428})) {
        refuse(u"Данные в разделе 4.2\rдолжны быть заполнены\rлибо для I части, либо для II."_s, nullptr);
        RzPageControl1->setCurrentIndex(5);
        return false;
    }
    return true;
}

void TfRsv1zl::storeCells(Dataset& row)
{
    for (const QString& cell : m_sheet.storedCells())
        row.setValue(cell.toLower(), m_sheet.value(cell));
    const QStringList totals = m_sheet.tariffRowCells();
    for (qsizetype i = 0; i < totals.size(); ++i)
        row.setValue(totals.at(i).toLower(), m_sheet.tariffTotals().at(std::size_t(i)));
}

// --- section 2 ---

void TfRsv1zl::RzBitBtn14Click()
{
    TariffRowMode = 0;
    Tarif2->setCurrentIndex(-1);
    for (const QString& cell : m_sheet.tariffRowCells())
        m_sheet.assign(cell, 0);
    openRowPanel(RzPanel4, Tarif2, lockedByPanels());
}

void TfRsv1zl::RzBitBtn15Click()
{
    if (Dbf_Rsv1ras->isEmpty())
        return;
    TariffRowMode = 1;
    Tarif2->setCurrentIndex(Tarif2->findText(Dbf_Rsv1ras->asString(u"tarif2"_s)));
    for (const QString& cell : m_sheet.tariffRowCells())
        m_sheet.assign(cell, wholeUnitsOf(Dbf_Rsv1ras->asFloat(cell.toLower())));
    openRowPanel(RzPanel4, Tarif2, lockedByPanels());
}

void TfRsv1zl::RzBitBtn12Click()
{
    if (Tarif2->currentText().isEmpty()) {
        warn(kNoTariff);
        Tarif2->setFocus();
        return;
    }
    beginChildRow(*Dbf_Rsv1ras, TariffRowMode);
    Dbf_Rsv1ras->setValue(u"tarif2"_s, Tarif2->currentText());
    for (const QString& cell : m_sheet.tariffRowCells())
        Dbf_Rsv1ras->setValue(cell.toLower(), m_sheet.value(cell));
    Dbf_Rsv1ras->post();
    rebuildTariffTotals();
    closeRowPanel(RzPanel4, lockedByPanels());
}

void TfRsv1zl::RzBitBtn13Click()
{
    closeRowPanel(RzPanel4, lockedByPanels());
}

void TfRsv1zl::RzBitBtn16Click()
{
    if (Dbf_Rsv1ras->isEmpty())
        return;
    if (!confirm(u"Вы действительно хотите\rудалить выбранный раздел?"_s))
        return;
    Dbf_Rsv1ras->remove();
    rebuildTariffTotals();
}

// The totals are summed afresh from every row of the calculation, never adjusted by the
// difference; an edited calculation keeps them in its row at once.
void TfRsv1zl::rebuildTariffTotals()
{
    Rsv1Sheet::TariffTotals totals{};
    const QStringList fields = m_sheet.tariffRowCells();
    {
        const ViewHold hold(*Dbf_Rsv1ras);
        const bool onRow = !Dbf_Rsv1ras->isEmpty() && !Dbf_Rsv1ras->eof();
        const Dataset::Bookmark here = onRow ? Dbf_Rsv1ras->bookmark() : 0;
        for (Dbf_Rsv1ras->first(); !Dbf_Rsv1ras->eof(); Dbf_Rsv1ras->next()) {
            for (qsizetype i = 0; i < fields.size(); ++i)
                totals.at(std::size_t(i)) += wholeUnitsOf(Dbf_Rsv1ras->asFloat(fields.at(i).toLower()));
        }
        if (here == 0 || !Dbf_Rsv1ras->gotoBookmark(here))
            Dbf_Rsv1ras->first();
    }
    if (EditMode == 1) {
        Dataset& row = calculations();
        row.edit();
        for (qsizetype i = 0; i < fields.size(); ++i)
            row.setValue(fields.at(i).toLower(), totals.at(std::size_t(i)));
        row.post();
    }
    m_sheet.setTariffTotals(totals);
}

bool TfRsv1zl::computeLines(const QString& code, int pensionOlder, int pensionYounger, int medical, int target)
{
    const auto found = rates().ratesOf(CategoryGroup::Calculations2010, code, year());
    if (!found)
        return false;
    ContributionBases bases;
    for (std::size_t i = 0; i < 4; ++i) {
        const int column = kPeriodColumns.at(qsizetype(i));
        bases.older.at(i) = m_sheet.value(cellName(pensionOlder, column));
        bases.younger.at(i) = m_sheet.value(cellName(pensionYounger, column));
        bases.medical.at(i) = m_sheet.value(cellName(medical, column));
    }
    const ContributionLines lines = contributionLines(bases, *found);
    for (std::size_t i = 0; i < 4; ++i) {
        const int column = kPeriodColumns.at(qsizetype(i));
        m_sheet.assign(cellName(target, column), lines.insurance.at(i));
        m_sheet.assign(cellName(target + 1, column), lines.accumulative.at(i));
        m_sheet.assign(cellName(target + 2, column), lines.ffoms.at(i));
        m_sheet.assign(cellName(target + 3, column), lines.tfoms.at(i));
    }
    return true;
}

void TfRsv1zl::RzBitBtn11Click()
{
    const QString code = Tarif2->currentText();
    if (code.isEmpty()) {
        warn(kNoTariff);
        Tarif2->setFocus();
        return;
    }
    if (!computeLines(code, 220, 221, 230, 241)) {
        warn(noRatesMessage(code, year()));
        return;
    }
    warn(u"Произведен расчет взносов\rпо введенным Вами доходам\rраздела 2\rдля строк №241,242,243,244\r"_s);
}

void TfRsv1zl::RzBitBtn17Click()
{
    if (title->Year->currentText().isEmpty()) {
        warn(kNoYear);
        title->Year->setFocus();
        return;
    }
    const bool first2010 = year() == 2010;
    const QString disabledCode = first2010 ? u"05"_s : u"02"_s;
    const QString envdCode = first2010 ? u"05"_s : u"01"_s;
    const bool disabled = computeLines(disabledCode, 320, 321, 330, 341);
    const bool envd = computeLines(envdCode, 370, 371, 380, 391);
    RzPageControl1->setCurrentIndex(3);
    QStringList missing;
    if (!disabled)
        missing << disabledCode;
    if (!envd && !missing.contains(envdCode))
        missing << envdCode;
    for (const QString& code : std::as_const(missing))
        warn(noRatesMessage(code, year()));
    if (disabled || envd)
        warn(u"Произведен расчет взносов\rпо введенным Вами доходам\rраздела 3\rдля строк №341,342,343,344\r"
             u"и №391,392,393,394."_s);
}

#include "calculations/Rsv2_red.h"

#include "calculations/ActivityOverlap.h"
#include "calculations/CalculationPages.h"
#include "calculations/CalculationTables.h"
#include "calculations/CalculationTitle.h"
#include "calculations/HeadBirthYear.h"
#include "calculations/PersonRows.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QString kFarmCategory = u"01"_s;
const QString kNoYearForRows = u"Перед вводом периодов трудовой\rдеятельности необходимо заполнить\rкалендарный год!"_s;
const QString kNoBegin = u"Дата начала периода\rдолжна быть заполнена!"_s;
const QString kNoEnd = u"Дата окончания периода\rдолжна быть заполнена!"_s;
const QString kNoBirthYear = u"Год рождения сотрудника\rдолжен быть заполнен!"_s;
const QString kWrongSnils = u"Неправильный страховой номер!"_s;
const QString kOverlap = u"Дата начала периода должна быть\rбольше даты окончания предыдущего периода."_s;
const QStringList kMemberSums{u"sum_str"_s, u"sum_nak"_s, u"sum_ff"_s, u"sum_tf"_s};

const QHash<int, QString> kLineLabels{
    {100, u"Остаток задолженности на начало\rрасчетного периода\r(+)за плательщиком, (-)переплата"_s},
    {110, u"Начислено страховых взносов с\rначала расчетного периода"_s},
    {120, u"Доначислено страховых взносов с\rначала расчетного периода"_s},
    {130, u"Всего к уплате\r(100+110+120)"_s},
    {140, u"Уплачено с начала расчетного\rпериода"_s},
    {150, u"Остаток задолженности на конец\rрасч.периода (+)за плательщиком,\r(-)переплата (130-140)"_s},
    {510, u"Остаток страх.взносов на начало расч.периода\r(+)за плательщиком, (-)переплата"_s},
    {520, u"Уплачено с начала расчетного периода"_s},
    {530, u"Остаток страх.взносов на начало расч.периода\r(+)за плательщиком, (-)переплата (510-520)"_s},
};

DateEdit* dateEdit(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* edit = new DateEdit(name, parent);
    edit->setGeometry(rect);
    moveFocusOnEnter(edit);
    return edit;
}

void refused(const QString& message, QWidget* control)
{
    warn(message);
    control->setFocus();
}

} // namespace

TfRsv2_red::TfRsv2_red(QWidget* parent)
    : SheetEditor(parent, {.objectName = u"fRsv2_red"_s, .heading = u"Расчет страховых взносов РСВ-2"_s,
                           .titleHeading = u"Титульный лист формы РСВ-2"_s, .calculations = u"Dbf_Rsv2"_s,
                           .title = {.periodAndTariff = false,
                                     .insuredLabel = u"Количество членов кр. хозяйств:"_s,
                                     .representativeTop = 150,
                                     .issueDateName = u"DBDateTimeEditEh5"_s},
                           .rates = true})
{
    QWidget* section1 = addCalculationPage(*RzPageControl1, u"Раздел 1"_s,
                                           u"Раздел 1. Расчет по начисленным и уплаченным страховым взносам"_s);
    placeCells(section1, {.name = u"ScrollBox1"_s,
                          .lines = {100, 110, 120, 130, 140, 150},
                          .columns = Rsv2Sheet::funds,
                          .titles = {u"Страховая\rчасть ПФ"_s, u"Накопительная\rчасть ПФ"_s, u"ФФОМС"_s, u"ТФОМС"_s},
                          .labels = kLineLabels,
                          .rect = QRect(4, 30, 776, 370),
                          .wheelScrolls = false});
    buildPeriodPage(addCalculationPage(*RzPageControl1, u"Раздел 2.1"_s,
                                       u"Раздел 2. Данные для расчета сумм начисленных страховых взносов\r"
                                       u"2.1. Периоды осуществления индивидуальной трудовой деятельности"_s));
    buildMemberPage(addCalculationPage(*RzPageControl1, u"Раздел 2.2"_s,
                                       u"2.2. Расчет начислений страховых взносов, подлежащих уплате\r"
                                       u"за главу и членов крестьянского (фермерского) хозяйства"_s));
    QWidget* section3 = addCalculationPage(
        *RzPageControl1, u"Раздел 3"_s,
        u"Раздел 3. Сведения о состоянии задолженности (переплаты) на обязательное\r"
        u"пенсионное страхование, образовавшееся по состоянию на 31 декабря 2009 года"_s);
    placeCells(section3, {.name = u"ScrollBox3"_s,
                          .lines = {510, 520, 530},
                          .columns = {3, 4},
                          .titles = {u"На страховую\rчасть пенсии"_s, u"На накопительную\rчасть пенсии"_s},
                          .labels = kLineLabels,
                          .rect = QRect(4, 44, 600, 200),
                          .wheelScrolls = false});

    RzBitBtn16 = placeButton(this, u"RzBitBtn16"_s, u"Расчет взносов"_s, QRect(8, 470, 200, 32));
    placeSaveAndCancel(RzBitBtn16);
    connectHandler(RzBitBtn16, &QPushButton::clicked, this, &TfRsv2_red::RzBitBtn16Click);
    setChildTables({{u"Dbf_Rsv2p"_s, u"rsv2p.dbf"_s, u"data"_s, DBGridEh3, &Dbf_Rsv2p},
                    {u"Dbf_Rsv2zl"_s, u"rsv2zl.dbf"_s, u"fio"_s, persons->DBGridEh2, &persons->rows}});
    bindCells();
}

void TfRsv2_red::buildPeriodPage(QWidget* page)
{
    DBGridEh3 = new DataGrid(u"DBGridEh3"_s, page);
    DBGridEh3->setGeometry(4, 48, 600, 350);
    DBGridEh3->setColumns({{u"d_beg"_s, u"Дата начала периода"_s, 150}, {u"d_end"_s, u"Дата окончания периода"_s, 150}});
    placeRowButtons(this, DBGridEh3, {u"RzBitBtn11"_s, u"RzBitBtn12"_s, u"RzBitBtn13"_s}, [this] { RzBitBtn11Click(); },
                    [this] { RzBitBtn12Click(); }, [this] { RzBitBtn13Click(); });

    RzPanel4 = placePanel(this, u"RzPanel4"_s, u"Введите период трудовой деятельности"_s, QRect(200, 150, 400, 150));
    placeLabel(RzPanel4, u"Дата начала периода:"_s, QRect(8, 32, 200, 22));
    DBDateTimeEditEh3 = dateEdit(RzPanel4, u"DBDateTimeEditEh3"_s, QRect(210, 32, 90, 22));
    placeLabel(RzPanel4, u"Дата окончания периода:"_s, QRect(8, 60, 200, 22));
    DBDateTimeEditEh4 = dateEdit(RzPanel4, u"DBDateTimeEditEh4"_s, QRect(210, 60, 90, 22));
    auto* accept = placeButton(RzPanel4, u"RzBitBtn14"_s, u"Сохранить"_s, QRect(60, 100, 130, 32));
    auto* cancel = placeButton(RzPanel4, u"RzBitBtn15"_s, u"Отмена"_s, QRect(210, 100, 130, 32));
    connectHandler(accept, &QPushButton::clicked, this, &TfRsv2_red::RzBitBtn14Click);
    connectHandler(cancel, &QPushButton::clicked, this, &TfRsv2_red::RzBitBtn15Click);
    m_periodFields.bind(DBDateTimeEditEh3, u"d_beg"_s);
    m_periodFields.bind(DBDateTimeEditEh4, u"d_end"_s);
}

void TfRsv2_red::buildMemberPage(QWidget* page)
{
    addPersonRows(page, QRect(4, 48, 600, 350), {u"snils"_s, u"СНИЛС"_s, 120});
    persons->placePanel(QRect(120, 40, 560, 420));
    QWidget* panel = persons->RzPanel2;
    const int snils = persons->addRow(u"Страховой номер:"_s);
    RzMaskEdit1 = new MaskEdit(u"RzMaskEdit1"_s, u"999-999-999 99"_s, panel);
    RzMaskEdit1->setGeometry(250, snils, 120, 22);
    connectHandler(RzMaskEdit1, &QLineEdit::editingFinished, this, &TfRsv2_red::RzMaskEdit1Exit);
    const int birth = persons->addRow(u"Год рождения:"_s);
    RzSpinEdit5 = placeCounter(panel, u"RzSpinEdit5"_s, QRect(250, birth, 80, 22), 9999);
    const int begins = persons->addRow(u"Дата начала периода:"_s);
    DBDateTimeEditEh1 = dateEdit(panel, u"DBDateTimeEditEh1"_s, QRect(250, begins, 90, 22));
    const int ends = persons->addRow(u"Дата окончания периода:"_s);
    DBDateTimeEditEh2 = dateEdit(panel, u"DBDateTimeEditEh2"_s, QRect(250, ends, 90, 22));
    persons->addSums({u"Сумма страховой части:"_s, u"Сумма накопительной части:"_s, u"Сумма ФФОМС:"_s,
                      u"Сумма ТФОМС:"_s},
                     kMemberSums);
    moveFocusOnEnter(RzMaskEdit1);
    persons->bind(RzSpinEdit5, u"year_birth"_s);
    persons->bind(DBDateTimeEditEh1, u"d_beg"_s);
    persons->bind(DBDateTimeEditEh2, u"d_end"_s);
    const QList<QPushButton*> buttons =
        persons->placeButtons({{u"RzBitBtn17"_s, u"Расчет"_s, QRect(8, 370, 125, 32)},
                               {u"RzBitBtn8"_s, u"Выбрать"_s, QRect(143, 370, 125, 32)},
                               {u"RzBitBtn6"_s, u"Сохранить"_s, QRect(278, 370, 125, 32)},
                               {u"RzBitBtn7"_s, u"Отмена"_s, QRect(413, 370, 125, 32)}});
    connectHandler(buttons.at(0), &QPushButton::clicked, this, &TfRsv2_red::RzBitBtn17Click);

    PersonRows::Rules& rules = persons->rules;
    rules.mayOpen = [this] { return !refuseWithoutYear(); };
    rules.cleared = [this] {
        RzMaskEdit1->setMaskedText(QString());
        RzSpinEdit5->setValue(0);
        DBDateTimeEditEh1->setDate(QDate(year(), 1, 1));
        DBDateTimeEditEh2->setDate(QDate(year(), 12, 31));
    };
    rules.loaded = [this](const Dataset& row) { RzMaskEdit1->setMaskedText(row.asString(u"snils"_s)); };
    rules.chosen = rules.loaded;
    rules.accepted = [this] { return memberAccepted(); };
    rules.stored = [this](Dataset& row) { row.setValue(u"snils"_s, snilsToStore(RzMaskEdit1->maskedText())); };
}

void TfRsv2_red::loadCells(const Dataset& row)
{
    SheetEditor::loadCells(row);
    m_headBirthYear = keptHeadBirthYear(row);
}

void TfRsv2_red::storeCells(Dataset& row)
{
    keepHeadBirthYear(row, m_headBirthYear);
    for (const QString& cell : Rsv2Sheet::section1)
        row.setValue(cell.toLower(), m_sheet.fraction(cell));
    for (const QString& cell : Rsv2Sheet::section3)
        row.setValue(cell.toLower(), m_sheet.value(cell));
}

// --- the minimum-wage rule ---

std::optional<CategoryRates> TfRsv2_red::farmRates() const
{
    return rates().ratesOf(CategoryGroup::Calculations2010, kFarmCategory, year());
}

void TfRsv2_red::RzBitBtn16Click()
{
    const QString birth =
        programContext().databaseIni().readString(u"Rekviz"_s, u"Year_birth"_s, QString()).trimmed();
    const auto birthYear = parseInteger(birth);
    if (!birthYear) {
        warn(u"Не введен год рождения\rиндивидуального предпринимателя\rв \"Реквизитах предприятия\"!\r"
             u"Расчет взносов НЕ произведен!"_s);
        return;
    }
    const auto rates = farmRates();
    if (!rates) {
        warn(noRatesMessage(kFarmCategory, year()));
        return;
    }
    QList<ActivityPeriod> periods;
    forEachRowInPlace(*Dbf_Rsv2p, [&](const Dataset& row) {
        periods.append({row.asDate(u"d_beg"_s), row.asDate(u"d_end"_s)});
    });
    FundAmounts members{};
    forEachRowInPlace(*persons->rows, [&](const Dataset& row) {
        for (std::size_t fund = 0; fund < members.size(); ++fund)
            members.at(fund) += double(wholeUnitsOf(row.asFloat(kMemberSums.at(qsizetype(fund)))));
    });
    // The head's part is computed afresh, so pressing again gives the same line.
    const std::array<Decimal, 4> head = minimumWageContributions(periods, *rates, int(*birthYear), year(), 2);
    for (std::size_t fund = 0; fund < head.size(); ++fund)
        m_sheet.assignFraction(cellName(110, Rsv2Sheet::funds.at(qsizetype(fund))),
                               (head.at(fund) + Decimal::of(members.at(fund))).toDouble());
    m_headBirthYear = *birthYear;
    RzPageControl1->setCurrentIndex(1);
    warn(u"Произведен расчет взносов\rдля строки №110."_s);
}

void TfRsv2_red::RzBitBtn17Click()
{
    if (roundHalfEven(RzSpinEdit5->value()) == 0)
        return refused(kNoBirthYear, RzSpinEdit5);
    if (!dateGiven(DBDateTimeEditEh1, kNoBegin) || !dateGiven(DBDateTimeEditEh2, kNoEnd))
        return;
    const auto rates = farmRates();
    if (!rates) {
        warn(noRatesMessage(kFarmCategory, year()));
        return;
    }
    const std::array<Decimal, 4> member = minimumWageContributions(
        {{DBDateTimeEditEh1->date(), DBDateTimeEditEh2->date()}}, *rates, int(roundHalfEven(RzSpinEdit5->value())), year(), 0);
    for (qsizetype i = 0; i < persons->sums.size(); ++i)
        persons->sums.at(i)->setValue(member.at(std::size_t(i)).toDouble());
}

// --- section 2.1 ---

bool TfRsv2_red::refuseWithoutYear()
{
    if (!title->Year->currentText().isEmpty())
        return false;
    warn(kNoYearForRows);
    RzPageControl1->setCurrentIndex(0);
    title->Year->setFocus();
    return true;
}

bool TfRsv2_red::periodAccepted(DateEdit* begin, DateEdit* end)
{
    if (!dateGiven(begin, kNoBegin) || !dateGiven(end, kNoEnd))
        return false;
    if (begin->date() > end->date()) {
        refused(u"Дата начала периода\rдолжна быть меньше\rдаты окончания периода!"_s, end);
        return false;
    }
    if (begin->date().year() != year()) {
        refused(u"Дата начала периода\rдолжна быть в пределах\rуказанного календарного года!"_s, begin);
        return false;
    }
    if (end->date().year() != year()) {
        refused(u"Дата окончания периода\rдолжна быть в пределах\rуказанного календарного года!"_s, end);
        return false;
    }
    return true;
}

bool TfRsv2_red::refuseOverlap(DbfDataset& rows, DateEdit* begin, DateEdit* end, const OtherRows& others)
{
    if (!overlapsAnotherRow(rows, {begin->date(), end->date()}, others))
        return false;
    refused(kOverlap, begin);
    return true;
}

void TfRsv2_red::RzBitBtn11Click()
{
    if (refuseWithoutYear())
        return;
    PeriodMode = 0;
    m_periodFields.clear();
    openRowPanel(RzPanel4, DBDateTimeEditEh3, lockedByPanels());
}

void TfRsv2_red::RzBitBtn12Click()
{
    if (refuseWithoutYear() || Dbf_Rsv2p->isEmpty())
        return;
    PeriodMode = 1;
    m_periodFields.load(*Dbf_Rsv2p);
    openRowPanel(RzPanel4, DBDateTimeEditEh3, lockedByPanels());
}

void TfRsv2_red::RzBitBtn13Click()
{
    if (Dbf_Rsv2p->isEmpty())
        return;
    if (confirm(u"Вы действительно хотите\rудалить выбранный период\rтрудовой деятельности?"_s))
        Dbf_Rsv2p->remove();
}

void TfRsv2_red::RzBitBtn14Click()
{
    if (!periodAccepted(DBDateTimeEditEh3, DBDateTimeEditEh4)
        || refuseOverlap(*Dbf_Rsv2p, DBDateTimeEditEh3, DBDateTimeEditEh4, {.changingCurrent = PeriodMode == 1}))
        return;
    beginChildRow(*Dbf_Rsv2p, PeriodMode);
    m_periodFields.store(*Dbf_Rsv2p);
    Dbf_Rsv2p->post();
    closeRowPanel(RzPanel4, lockedByPanels());
}

void TfRsv2_red::RzBitBtn15Click()
{
    closeRowPanel(RzPanel4, lockedByPanels());
}

// --- section 2.2 ---

void TfRsv2_red::RzMaskEdit1Exit()
{
    if (Proverka_snils(RzMaskEdit1->maskedText()) == SnilsCheck::Invalid)
        refused(kWrongSnils, RzMaskEdit1);
}

bool TfRsv2_red::memberAccepted()
{
    if (RzMaskEdit1->text().isEmpty()) {
        refused(u"Страховой номер\rдолжен быть заполнен!"_s, RzMaskEdit1);
        return false;
    }
    if (roundHalfEven(RzSpinEdit5->value()) == 0) {
        refused(kNoBirthYear, RzSpinEdit5);
        return false;
    }
    if (!periodAccepted(DBDateTimeEditEh1, DBDateTimeEditEh2))
        return false;
    if (Proverka_snils(RzMaskEdit1->maskedText()) == SnilsCheck::Invalid) {
        RzPageControl1->setCurrentIndex(0);
        refused(kWrongSnils, RzMaskEdit1);
        return false;
    }
    // Only an insurance number tells that two rows are one person.
    const std::optional<QString> digits = snilsDigits(RzMaskEdit1->maskedText());
    if (!digits)
        return true;
    const OtherRows others{.changingCurrent = persons->changing(), .samePerson = [&digits](const Dataset& row) {
                               return snilsDigits(row.asString(u"snils"_s)) == digits;
                           }};
    return !refuseOverlap(*persons->rows, DBDateTimeEditEh1, DBDateTimeEditEh2, others);
}

#include "forms1996/Szv1_red.h"

#include "forms1996/Contributions1996.h"
#include "forms1996/EditorParts.h"
#include "forms1996/ServicePeriods1996.h"
#include "forms1996/ServiceType2002.h"
#include "forms2010/ReportingPeriodList.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "refbooks/Dolgn.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Ras_per.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

constexpr int kYearGroup = 1; // the reporting periods and categories of 1996–2000
const QString kInitial = u"ИСХД"_s;
const QString kCancelling = u"ОТМН"_s;
const QString kNoPayments = u"БЕЗР"_s;

bool memoryOption(const QString& key)
{
    return programContext().programIni().readBool(u"Memory"_s, key, true);
}

} // namespace

TfSzv1_red::TfSzv1_red(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fSzv1_red"_s);
    const EditorFrame editorFrame = placeEditorFrame(this, u"Введите сведения формы СЗВ-1"_s, u"Основные данные"_s,
                                                     u"Основной и дополнительный стаж"_s);
    RzPageControl1 = editorFrame.pages;
    buildMainPage(editorFrame.first);
    buildPeriodsPage(editorFrame.second);

    RzBitBtn2 = placeButton(editorFrame.frame, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    RzBitBtn1 = placeButton(editorFrame.frame, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfSzv1_red::save);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfSzv1_red::exit);
    registerHandler(u"Combo_kat_plChange"_s, [this](QObject*) { Combo_kat_plChange(); });
}

TfSzv1_red::~TfSzv1_red() = default;

void TfSzv1_red::buildMainPage(QWidget* page)
{
    Sotr = placeLabel(page, QString(), QRect(10, 6, 770, 20));
    Sotr->setObjectName(u"Sotr"_s);

    placeLabel(page, u"Расчетный период:"_s, QRect(10, 32, 150, 22));
    Combo_ras_per = placeList(page, u"Combo_ras_per"_s, QRect(160, 32, 70, 22));
    auto* pickYear = placeButton(page, u"RzRapidFireButton19"_s, u"..."_s, QRect(232, 32, 24, 22));
    auto* clearYear = placeButton(page, u"RzRapidFireButton20"_s, u"X"_s, QRect(258, 32, 24, 22));
    connectHandler(pickYear, &QPushButton::clicked, this, [this] {
        auto* book = childWindow<TfRas_per>(this);
        book->RzComboBox1->setCurrentIndex(0);
        book->RzComboBox1->setEnabled(false);
        book->show();
    });
    connectHandler(clearYear, &QPushButton::clicked, this, [this] { Combo_ras_per->setCurrentIndex(-1); });
    placeLabel(page, u"Квартал:"_s, QRect(290, 32, 60, 22));
    Spin_Kvartal = placeNumber(page, u"Spin_Kvartal"_s, QRect(350, 32, 40, 22), 4);

    placeLabel(page, u"Категория плательщика:"_s, QRect(10, 60, 150, 22));
    Combo_kat_pl = placeList(page, u"Combo_kat_pl"_s, QRect(160, 60, 70, 22));
    auto* pickCategory = placeButton(page, u"RzRapidFireButton15"_s, u"..."_s, QRect(232, 60, 24, 22));
    auto* clearCategory = placeButton(page, u"RzRapidFireButton16"_s, u"X"_s, QRect(258, 60, 24, 22));
    RzLabel_kat = placeLabel(page, QString(), QRect(10, 84, 380, 18));
    RzLabel_kat->setObjectName(u"RzLabel_kat"_s);
    connectHandler(Combo_kat_pl, &QComboBox::activated, this, &TfSzv1_red::Combo_kat_plChange);
    connectHandler(pickCategory, &QPushButton::clicked, this, [this] {
        auto* book = childWindow<TfKat_pl>(this);
        book->PickDopTarif = 0;
        book->RzComboBox1->setCurrentIndex(0);
        book->RzComboBox1->setEnabled(false);
        book->show();
    });
    connectHandler(clearCategory, &QPushButton::clicked, this, [this] {
        Combo_kat_pl->setCurrentIndex(-1);
        Combo_kat_plChange();
    });

    placeLabel(page, u"Тип сведений:"_s, QRect(10, 106, 150, 22));
    RzComboBox3 = new CodeComboBox(u"RzComboBox3"_s, page);
    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, kInitial);
    RzComboBox3->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"ПЕНС"_s);
    RzComboBox3->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, u"КОРР"_s);
    RzComboBox3->addCoded(u"ОТМЕНЯЮЩАЯ"_s, kCancelling);
    RzComboBox3->setGeometry(160, 106, 200, 22);
    connectHandler(RzComboBox3, &QComboBox::activated, this, &TfSzv1_red::RzComboBox3Change);
    placeLabel(page, u"Вид валюты:"_s, QRect(10, 132, 150, 22));
    RzComboBox4 = placeCurrencyBox(page, QRect(160, 132, 200, 22));

    const auto amount = [page](const QString& caption, const QString& name, int top, bool readOnly) {
        placeLabel(page, caption, QRect(10, top, 170, 22));
        NumberEdit* box = placeAmount(page, name, QRect(180, top, 120, 22));
        box->setReadOnly(readOnly);
        return box;
    };
    RzSpinEdit4 = amount(u"Начисления всего:"_s, u"RzSpinEdit4"_s, 164, true);
    RzSpinEdit5 = amount(u"В т.ч. б/листкам всего:"_s, u"RzSpinEdit5"_s, 190, true);
    RzSpinEdit2 = amount(u"Налогооблагаемый доход:"_s, u"RzSpinEdit2"_s, 216, true);
    RzSpinEdit3 = amount(u"Взносы работодателя:"_s, u"RzSpinEdit3"_s, 242, false);
    RzSpinEdit6 = amount(u"Взносы ЗЛ:"_s, u"RzSpinEdit6"_s, 268, false);
    auto* calculate = placeButton(page, u"Rasch_vznos"_s, u"Расчет"_s, QRect(306, 242, 80, 48));
    connectHandler(calculate, &QPushButton::clicked, this, &TfSzv1_red::Rasch_vznosClick);

    const ContractFields contract = placeContractFields(page);
    RzEdit1 = contract.RzEdit1;
    DBDateTimeEditEh4 = contract.DBDateTimeEditEh4;
    RzComboBox1 = contract.RzComboBox1;
    placeLabel(page, u"Дата заполнения:"_s, QRect(10, 378, 170, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setGeometry(180, 378, 100, 22);

    buildMonths(page);
}

void TfSzv1_red::buildMonths(QWidget* page)
{
    const MonthlyAccruals accruals = placeMonthlyAccruals(page);
    Sum = accruals.sums;
    NETR = accruals.sickPay;
    for (NumberEdit* sum : Sum)
        connectHandler(sum, &NumberEdit::editingFinished, this, &TfSzv1_red::Sum_01Exit);
    for (NumberEdit* sick : NETR)
        connectHandler(sick, &NumberEdit::editingFinished, this, &TfSzv1_red::NETR_01Exit);
}

void TfSzv1_red::buildPeriodsPage(QWidget* page)
{
    periods = new ServicePeriods1996(
        {.window = this,
         .gridHost = page,
         .kind = u"szv1"_s,
         .owner = [this] { return DocNumber; },
         .ownerRows = nullptr,
         .stamp = [this](Dataset& row) { row.setValue(u"num_doc"_s, DocNumber); },
         .conditions = {.positionBook = u"dolgn.dbf"_s,
                        .pickPosition = [this] { childWindow<TfDolgn>(this)->show(); },
                        .positionLength = 50,
                        .upperCasePosition = true,
                        .serviceFirstMaximum = 100,
                        .serviceFirstWidth = 60,
                        .coefficientMaximum = 100},
         .codes = [](const QString& book) { return bookCodesValidIn(book, 1996, 2000); },
         .reportingYear = [this] { return Combo_ras_per->currentText().toInt(); },
         .mayAddMain =
             [this] {
                 return !Combo_ras_per->currentText().isEmpty()
                        || refuse(u"Перед добавлением стажа необходимо\rуказать расчетный период."_s, Combo_ras_per);
             },
         .panelOpen = [this](bool open) { lock(open); }});
}

Dataset& TfSzv1_red::forms() const
{
    return hostDataset(parentWidget(), u"Dbf_Szv1"_s);
}

void TfSzv1_red::formShow()
{
    m_opening = true;
    Sotr->setText(formEditing::employeeCaption(hostDataset(parentWidget(), u"Dbf_spis"_s)));

    DBDateTimeEditEh1->setDate(today());
    RzPageControl1->setCurrentIndex(0);
    DbfDataset categories;
    openBaseTable(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    QStringList codes;
    m_shortNames.clear();
    for (; !categories.eof(); categories.next()) {
        if (categories.asInteger(u"period"_s) != kYearGroup)
            continue;
        codes << categories.asString(u"kod_kat"_s);
        m_shortNames << categories.asString(u"sname"_s);
    }
    setItems(Combo_kat_pl, codes);
    setItems(Combo_ras_per, reportingYears(programContext().databasePath(), kYearGroup));
    periods->open();

    if (EditMode == 1)
        loadForm();
    else
        presetNewForm();
    m_kind = RzComboBox3->code();
    // A cancelling form stored so has dropped its accruals and periods already.
    m_cancelAccepted = m_kind == kCancelling;
    applyDropRules();
    Combo_ras_per->setFocus();
    m_opening = false;
}

void TfSzv1_red::loadForm()
{
    const Dataset& form = forms();
    Combo_ras_per->setCurrentIndex(Combo_ras_per->findText(form.asString(u"period"_s)));
    Spin_Kvartal->setValue(double(form.asInteger(u"kvartal"_s)));
    Combo_kat_pl->setCurrentIndex(Combo_kat_pl->findText(form.asString(u"kateg"_s)));
    RzLabel_kat->setText(form.asString(u"kateg_n"_s));
    RzComboBox3->selectCode(form.asString(u"tip_sved"_s));
    const QString money = form.asString(u"money"_s);
    RzComboBox4->selectCode(money.isEmpty() ? u"РУБ"_s : money);
    const std::pair<NumberEdit*, const char16_t*> amounts[] = {{RzSpinEdit2, u"dohod"}, {RzSpinEdit3, u"strah"},
                                                               {RzSpinEdit6, u"strah2"}, {RzSpinEdit4, u"sum"},
                                                               {RzSpinEdit5, u"netr"}};
    for (const auto& [box, field] : amounts)
        box->setValue(form.asFloat(QString::fromUtf16(field)));
    loadContractFields({RzEdit1, DBDateTimeEditEh4, RzComboBox1}, form);
    for (int month = 1; month <= 12; ++month) {
        Sum[month - 1]->setValue(form.asFloat(u"sum_"_s + monthSuffix(month)));
        NETR[month - 1]->setValue(form.asFloat(u"netr_"_s + monthSuffix(month)));
    }
}

void TfSzv1_red::presetNewForm()
{
    Combo_ras_per->setCurrentIndex(Combo_ras_per->findText(QString::number(formEditing::proposedYear())));
    const QString category = programContext().databaseIni().readString(u"Rekviz"_s, u"Osn_kat_pl"_s, QString());
    if (Combo_kat_pl->findText(category) >= 0) {
        Combo_kat_pl->setCurrentIndex(Combo_kat_pl->findText(category));
        RzLabel_kat->setText(m_shortNames.value(Combo_kat_pl->currentIndex()));
    }
    RzComboBox3->selectCode(kInitial);
    RzComboBox4->selectCode(u"РУБ"_s);
}

void TfSzv1_red::formClose()
{
    periods->close();
}

void TfSzv1_red::lock(bool panelOpen)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RzPageControl1, RzBitBtn1, RzBitBtn2})
        w->setEnabled(!panelOpen);
}

void TfSzv1_red::setIncome(double income)
{
    RzSpinEdit2->setValue(income);
    if (!m_opening && memoryOption(u"Rasch_vznos"_s))
        Rasch_vznosClick();
}

void TfSzv1_red::Sum_01Exit()
{
    const MonthlyAccruals totals{Sum, NETR};
    RzSpinEdit4->setValue(totals.accrued());
    setIncome(totals.accrued() - totals.sickPaid());
}

void TfSzv1_red::NETR_01Exit()
{
    const MonthlyAccruals totals{Sum, NETR};
    RzSpinEdit5->setValue(totals.sickPaid());
    setIncome(totals.accrued() - totals.sickPaid());
}

void TfSzv1_red::Rasch_vznosClick()
{
    const DbfRateTables rates(programContext().databasePath());
    const std::optional<Szv1Contributions> due = Rasch_vznos_1996(
        rates, Combo_kat_pl->currentText(), Combo_ras_per->currentText().toInt(), RzSpinEdit2->value());
    if (!due)
        return;
    RzSpinEdit3->setValue(due->strah);
    RzSpinEdit6->setValue(due->strah2);
}

void TfSzv1_red::zeroAccruals(bool withTotals)
{
    for (NumberEdit* box : Sum + NETR)
        box->setValue(0);
    RzSpinEdit3->setValue(0);
    RzSpinEdit6->setValue(0);
    if (withTotals) {
        RzSpinEdit2->setValue(0);
        RzSpinEdit4->setValue(0);
        RzSpinEdit5->setValue(0);
    }
}

void TfSzv1_red::applyDropRules()
{
    const bool keep = !periodsDropped();
    for (NumberEdit* box : Sum + NETR + QList<NumberEdit*>{RzSpinEdit3, RzSpinEdit6})
        box->setEnabled(keep);
    periods->setEnabled(keep);
}

void TfSzv1_red::RzComboBox3Change()
{
    if (RzComboBox3->code() != kCancelling) {
        m_cancelAccepted = false;
        m_kind = RzComboBox3->code();
        applyDropRules();
        return;
    }
    if (m_cancelAccepted)
        return;
    if (!confirm(u"При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                 u"стаже будут удалены.\rВы согласны?"_s)) {
        RzComboBox3->selectCode(m_kind);
        return;
    }
    m_cancelAccepted = true;
    m_kind = kCancelling;
    // The totals follow the zeroed months, so that no stale sum is saved.
    zeroAccruals(true);
    applyDropRules();
}

void TfSzv1_red::Combo_kat_plChange()
{
    const int index = Combo_kat_pl->currentIndex();
    RzLabel_kat->setText(index < 0 ? QString() : m_shortNames.value(index));
    m_noPaymentsAccepted = false;
    if (Combo_kat_pl->currentText() == kNoPayments) {
        if (confirm(u"При выборе типа сведений \"БЕЗР\"\rзаписи о начислениях, взносах и\r"
                    u"стаже будут удалены.\rВы согласны?"_s)) {
            m_noPaymentsAccepted = true;
            zeroAccruals(true);
        } else {
            Combo_kat_pl->setCurrentIndex(-1);
            RzLabel_kat->clear();
        }
    }
    applyDropRules();
    Rasch_vznosClick();
}

bool TfSzv1_red::hasPeriods() const
{
    return !periodsDropped() && periods->hasMainPeriod();
}

// No other initial form of the person for the same year and quarter value, among all the
// person's forms whatever year the list shows.
bool TfSzv1_red::uniqueInitialForm()
{
    const int year = Combo_ras_per->currentText().toInt();
    const qint64 quarter = qint64(Spin_Kvartal->value());
    const qint64 person = hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s);
    return !formEditing::anotherFormLike(u"szv1.dbf"_s, person, DocNumber, [&](const Dataset& form) {
        return form.asString(u"tip_sved"_s) == kInitial && form.asInteger(u"period"_s) == year
               && form.asInteger(u"kvartal"_s) == quarter;
    });
}

bool TfSzv1_red::check()
{
    if (Combo_ras_per->currentText().isEmpty())
        return refuse(u"Расчетный период\rдолжен быть указан."_s, Combo_ras_per);
    if (Combo_kat_pl->currentText().isEmpty())
        return refuse(u"Категория плательщика\rдолжна быть указана."_s, Combo_kat_pl);
    if (RzComboBox3->code().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox3);
    if (RzComboBox4->code().isEmpty())
        return refuse(u"Вид валюты\rдолжен быть указан."_s, RzComboBox4);
    if (DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата заполнения\rдолжна быть указана."_s, DBDateTimeEditEh1);
    const int quarter = int(Spin_Kvartal->value());
    if (quarter != 0 && quarter != 2 && quarter != 3 && quarter != 4)
        return refuse(u"Значение \"Квартал\"\rдолжен быть равным 0, 2, 3 или 4"_s, Spin_Kvartal);
    if (!hasPeriods() && !confirm(u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s)) {
        RzPageControl1->setCurrentIndex(1);
        periods->mainAddButton()->setFocus();
        return false;
    }
    if (RzComboBox3->code() == kInitial && !uniqueInitialForm())
        return refuse(formEditing::duplicateFormMessage(RzComboBox3->currentText()), RzComboBox3);
    return true;
}

ServiceType TfSzv1_red::serviceType(bool onSave)
{
    if (onSave && periodsDropped())
        return {};
    ServiceTypeVariant variant;
    variant.territorialIsSpecial = onSave;
    return Opred_tip_stag_2002(DocNumber, *periods->Dbf_s, *periods->Dbf_l, variant);
}

void TfSzv1_red::write(RowWrites& writes)
{
    const ServiceType type = serviceType(true);
    Dataset& form = forms();
    formEditing::beginForm(writes, form, EditMode == 0, DocNumber,
                           hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s));
    form.setValue(u"period"_s, Combo_ras_per->currentText().toInt());
    form.setValue(u"kvartal"_s, qint64(Spin_Kvartal->value()));
    form.setValue(u"kateg"_s, Combo_kat_pl->currentText());
    form.setValue(u"kateg_n"_s, RzLabel_kat->text());
    form.setValue(u"tip_sved"_s, RzComboBox3->code());
    form.setValue(u"money"_s, RzComboBox4->code());
    form.setValue(u"dohod"_s, RzSpinEdit2->value());
    form.setValue(u"strah"_s, RzSpinEdit3->value());
    form.setValue(u"strah2"_s, RzSpinEdit6->value());
    storeContractFields({RzEdit1, DBDateTimeEditEh4, RzComboBox1}, form);
    for (int month = 1; month <= 12; ++month) {
        form.setValue(u"sum_"_s + monthSuffix(month), Sum[month - 1]->value());
        form.setValue(u"netr_"_s + monthSuffix(month), NETR[month - 1]->value());
    }
    form.setValue(u"sum"_s, RzSpinEdit4->value());
    form.setValue(u"netr"_s, RzSpinEdit5->value());
    // The periods of a cancelled form, or of one without payments, go with its save.
    formEditing::finishForm(writes, form, DBDateTimeEditEh1->date(), type, periodsDropped(), *periods, DocNumber);
}

void TfSzv1_red::discard()
{
    formEditing::leaveUnsaved(EditMode == 0, *periods, DocNumber, forms(), [this] { return serviceType(false); });
}

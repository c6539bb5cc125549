#include "forms1996/Szv3_red.h"

#include "forms1996/Contributions2002.h"
#include "forms1996/EditorParts.h"
#include "platform/data/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QString kCancelling = u"ОТМН"_s;

} // namespace

TfSzv3_red::TfSzv3_red(QWidget* parent)
    : Szv2002Editor(parent, {.windowName = u"fSzv3_red"_s,
                             .title = u"Введите сведения формы СЗВ-3"_s,
                             .kind = u"szv3"_s,
                             .formsDataset = u"Dbf_Szv3"_s,
                             .yearGroup = 2,
                             .firstYear = 2001,
                             .lastYear = 2001,
                             .startRule = ServicePeriods1996::Setup::StartRule::InYear,
                             .coefficientShown = true})
{
    buildFields(firstPage());
}

void TfSzv3_red::buildFields(QWidget* page)
{
    placeLabel(page, u"Квартал:"_s, QRect(290, 32, 60, 22));
    Spin_Kvartal = placeNumber(page, u"Spin_Kvartal"_s, QRect(350, 32, 40, 22), 9);

    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, u"ИСХД"_s);
    RzComboBox3->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"ПЕНС"_s);
    RzComboBox3->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, u"КОРР"_s);
    RzComboBox3->addCoded(u"ОТМЕНЯЮЩАЯ"_s, kCancelling);
    connectHandler(RzComboBox3, &QComboBox::activated, this, &TfSzv3_red::RzComboBox3Change);
    placeLabel(page, u"Вид валюты:"_s, QRect(10, 144, 150, 22));
    RzComboBox4 = placeCurrencyBox(page, QRect(160, 144, 200, 22));

    const auto amount = [page](const QString& caption, const QString& name, int top, bool readOnly) {
        placeLabel(page, caption, QRect(10, top, 170, 22));
        NumberEdit* box = placeAmount(page, name, QRect(180, top, 120, 22));
        box->setReadOnly(readOnly);
        return box;
    };
    RzSpinEdit4 = amount(u"Начисления всего:"_s, u"RzSpinEdit4"_s, 180, true);
    RzSpinEdit5 = amount(u"В т.ч. б/листкам всего:"_s, u"RzSpinEdit5"_s, 206, true);
    RzSpinEdit2 = amount(u"Налогооблагаемый доход:"_s, u"RzSpinEdit2"_s, 232, true);
    RzSpinEdit3 = amount(u"Взносы:"_s, u"RzSpinEdit3"_s, 258, false);
    auto* calculate = placeButton(page, u"Rasch_vznos"_s, u"Расчет"_s, QRect(306, 258, 80, 22));
    connectHandler(calculate, &QPushButton::clicked, this, &TfSzv3_red::Rasch_vznosClick);

    contract = placeContractFields(page);

    months = placeMonthlyAccruals(page);
    for (NumberEdit* sum : months.sums)
        connectHandler(sum, &NumberEdit::editingFinished, this, &TfSzv3_red::Sum_01Exit);
    for (NumberEdit* sick : months.sickPay)
        connectHandler(sick, &NumberEdit::editingFinished, this, &TfSzv3_red::NETR_01Exit);
}

void TfSzv3_red::loadFields(const Dataset& form)
{
    Spin_Kvartal->setValue(double(form.asInteger(u"kvartal"_s)));
    const QString money = form.asString(u"money"_s);
    RzComboBox4->selectCode(money.isEmpty() ? u"РУБ"_s : money);
    const std::pair<NumberEdit*, const char16_t*> amounts[] = {
        {RzSpinEdit2, u"dohod"}, {RzSpinEdit3, u"strah"}, {RzSpinEdit4, u"sum"}, {RzSpinEdit5, u"netr"}};
    for (const auto& [box, field] : amounts)
        box->setValue(form.asFloat(QString::fromUtf16(field)));
    loadContractFields(contract, form);
    for (int month = 1; month <= 12; ++month) {
        months.sums[month - 1]->setValue(form.asFloat(u"sum_"_s + monthSuffix(month)));
        months.sickPay[month - 1]->setValue(form.asFloat(u"netr_"_s + monthSuffix(month)));
    }
    m_kind = RzComboBox3->code();
}

void TfSzv3_red::presetFields()
{
    RzComboBox4->selectCode(u"РУБ"_s);
    m_kind = RzComboBox3->code();
}

bool TfSzv3_red::periodsDropped() const
{
    return Combo_kat_pl->currentText() == u"ДП"_s || RzComboBox3->code() == kCancelling;
}

void TfSzv3_red::applyFieldStates()
{
    const QString category = Combo_kat_pl->currentText();
    const bool cancelling = RzComboBox3->code() == kCancelling;
    const bool noPayments = category == u"БЕЗР"_s || cancelling;
    const bool accrued = !noPayments && category != u"СДП"_s;
    for (NumberEdit* box : months.sums + months.sickPay)
        allowAmount(box, accrued);
    // The totals follow the zeroed months, so that no stale sum is saved.
    if (!accrued) {
        RzSpinEdit4->setValue(0);
        RzSpinEdit5->setValue(0);
        RzSpinEdit2->setValue(0);
    }
    allowAmount(RzSpinEdit3, !noPayments);
    periods->setEnabled(!periodsDropped());
}

void TfSzv3_red::Combo_kat_plChange()
{
    confirmCategory();
    applyFieldStates();
    Rasch_vznosClick();
}

void TfSzv3_red::Combo_doptarifChange()
{
    Rasch_vznosClick();
}

void TfSzv3_red::RzComboBox3Change()
{
    if (RzComboBox3->code() == kCancelling && m_kind != kCancelling && !confirm(cancellingQuestion))
        RzComboBox3->selectCode(m_kind);
    m_kind = RzComboBox3->code();
    applyFieldStates();
}

void TfSzv3_red::setIncome(double income)
{
    RzSpinEdit2->setValue(income);
    calculateOnLeaving();
}

void TfSzv3_red::Sum_01Exit()
{
    RzSpinEdit4->setValue(months.accrued());
    setIncome(months.accrued() - months.sickPaid());
}

void TfSzv3_red::NETR_01Exit()
{
    RzSpinEdit5->setValue(months.sickPaid());
    setIncome(months.accrued() - months.sickPaid());
}

void TfSzv3_red::Rasch_vznosClick()
{
    const DbfRateTables rates(programContext().databasePath());
    RzSpinEdit3->setValue(szv3Contribution(rates, regressiveScale(programContext().databaseIni()),
                                           Combo_kat_pl->currentText(), Combo_doptarif->currentText(),
                                           Combo_ras_per->currentText().toInt(), RzSpinEdit2->value(),
                                           RzSpinEdit3->value()));
}

bool TfSzv3_red::checkFields()
{
    if (RzComboBox4->code().isEmpty())
        return refuse(u"Вид валюты\rдолжен быть указан."_s, RzComboBox4);
    return true;
}

bool TfSzv3_red::checkedForDuplicates() const
{
    return true;
}

bool TfSzv3_red::samePlace(const Dataset& other) const
{
    return other.asInteger(u"kvartal"_s) == qint64(Spin_Kvartal->value());
}

void TfSzv3_red::writeFields(Dataset& form)
{
    form.setValue(u"kvartal"_s, qint64(Spin_Kvartal->value()));
    form.setValue(u"money"_s, RzComboBox4->code());
    form.setValue(u"dohod"_s, RzSpinEdit2->value());
    form.setValue(u"strah"_s, RzSpinEdit3->value());
    storeContractFields(contract, form);
    for (int month = 1; month <= 12; ++month) {
        form.setValue(u"sum_"_s + monthSuffix(month), months.sums[month - 1]->value());
        form.setValue(u"netr_"_s + monthSuffix(month), months.sickPay[month - 1]->value());
    }
    form.setValue(u"sum"_s, RzSpinEdit4->value());
    form.setValue(u"netr"_s, RzSpinEdit5->value());
}

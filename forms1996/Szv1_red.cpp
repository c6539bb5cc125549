/*
 * Builds the editor page of one SZV-1 form, ties its boxes to the table fields and keeps the sums
 * in step with each other. Leaving a month's box updates the totals, and the contributions are
 * computed from the taxable income in RzSpinEdit2. Two flags, m_cancelAccepted and
 * m_noPaymentsAccepted, record that the user agreed to drop accruals and periods; periodsDropped()
 * joins them, and applyFieldStates() enables or disables the boxes by it. Handlers that change a
 * flag therefore call applyFieldStates() afterwards.
 */
#include "forms1996/Szv1_red.h"

#include "forms/FormKinds.h"
#include "forms1996/Contributions1996.h"
#include "forms1996/FormEditing1996.h"
#include "forms1996/ServiceType2002.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QString kNoPayments = u"БЕЗР"_s;

} // namespace

TfSzv1_red::TfSzv1_red(QWidget* parent)
    : FormEditor1996(parent, {.windowName = u"fSzv1_red"_s,
                              .title = u"Введите сведения формы СЗВ-1"_s,
                              .kind = u"szv1"_s,
                              .formsDataset = u"Dbf_Szv1"_s,
                              .yearGroup = 1,
                              .firstYear = 1996,
                              .lastYear = 2000})
{
    // The controls must exist before bindFields, which hands their pointers to the field bindings.
    buildFields(firstPage());
    bindFields();
    placePeriodsAndButtons();
}

TfSzv1_red::~TfSzv1_red() = default;

void TfSzv1_red::buildFields(QWidget* page)
{
    placeYearRow();
    placeLabel(page, u"Квартал:"_s, QRect(290, 32, 60, 22));
    Spin_Kvartal = placeNumber(page, u"Spin_Kvartal"_s, QRect(350, 32, 40, 22), 4);

    placeCategoryRow();
    RzLabel_kat = placeLabel(page, QString(), QRect(10, 84, 380, 18));
    RzLabel_kat->setObjectName(u"RzLabel_kat"_s);

    placeKindRow(106);
    addAccrualFormKinds(RzComboBox3);
    connectHandler(RzComboBox3, &QComboBox::activated, this, &TfSzv1_red::RzComboBox3Change);
    // The order of the tied members is that of parts(): currency, total accruals, sick-leave pay,
    // taxable income. totals() puts them together again in the same order, so the two must change
    // together.
    std::tie(RzComboBox4, RzSpinEdit4, RzSpinEdit5, RzSpinEdit2) = placeAccrualTotals(page, 132, 164).parts();
    RzSpinEdit3 = placeAmountRow(page, u"Взносы работодателя:"_s, u"RzSpinEdit3"_s, 242, false);
    RzSpinEdit6 = placeAmountRow(page, u"Взносы ЗЛ:"_s, u"RzSpinEdit6"_s, 268, false);
    auto* calculate = placeButton(page, u"Rasch_vznos"_s, u"Расчет"_s, QRect(306, 242, 80, 48));
    connectHandler(calculate, &QPushButton::clicked, this, &TfSzv1_red::Rasch_vznosClick);

    const ContractFields contract = placeContractFields(page);
    RzEdit1 = contract.RzEdit1;
    DBDateTimeEditEh4 = contract.DBDateTimeEditEh4;
    RzComboBox1 = contract.RzComboBox1;
    placeFillDate(378, 170);

    const MonthlyAccruals accruals = placeMonthlyAccruals(page);
    // The lists are kept as members because the totals, the zeroing and the enabling all go
    // through every month.
    Sum = accruals.sums;
    NETR = accruals.sickPay;
    for (NumberEdit* sum : Sum)
        connectHandler(sum, &NumberEdit::editingFinished, this, &TfSzv1_red::Sum_01Exit);
    for (NumberEdit* sick : NETR)
        connectHandler(sick, &NumberEdit::editingFinished, this, &TfSzv1_red::NETR_01Exit);
}

void TfSzv1_red::bindFields()
{
    // The short name label is bound like the boxes, so the kateg_n field goes with the text shown
    // under the category.
    const std::pair<QWidget*, const char16_t*> bound[] = {{Spin_Kvartal, u"kvartal"}, {RzLabel_kat, u"kateg_n"},
                                                          {RzSpinEdit3, u"strah"},    {RzSpinEdit6, u"strah2"}};
    for (const auto& [control, field] : bound)
        fields.bind(control, QString::fromUtf16(field));
    totals().bind(fields);
    ContractFields{RzEdit1, DBDateTimeEditEh4, RzComboBox1}.bind(fields);
    MonthlyAccruals{Sum, NETR}.bind(fields);
}

AccrualTotals TfSzv1_red::totals() const
{
    return {RzComboBox4, RzSpinEdit4, RzSpinEdit5, RzSpinEdit2};
}

// The categories of the years with their short names, which the label under the list shows.
void TfSzv1_red::fillCategories()
{
    DbfDataset categories;
    openBaseTable(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    QStringList codes;
    m_shortNames.clear();
    // Codes and short names are added in step, so item n of the list has its name at
    // m_shortNames[n]. Skipping a category of another year group has to skip both.
    for (; !categories.eof(); categories.next()) {
        if (categories.asInteger(u"period"_s) != setup().yearGroup)
            continue;
        codes << categories.asString(u"kod_kat"_s);
        m_shortNames << categories.asString(u"sname"_s);
    }
    setItems(Combo_kat_pl, codes);
}

void TfSzv1_red::loadFields(const Dataset& form)
{
    totals().presetCurrency(&form);
    takeKind();
}

void TfSzv1_red::presetFields()
{
    // With no category selected the label is left as it is.
    if (Combo_kat_pl->currentIndex() >= 0)
        RzLabel_kat->setText(m_shortNames.value(Combo_kat_pl->currentIndex()));
    totals().presetCurrency(nullptr);
    takeKind();
}

void TfSzv1_red::takeKind()
{
    m_kind = RzComboBox3->code();
    // A form opened as cancelling counts as already agreed to, so picking that kind again does not
    // ask.
    m_cancelAccepted = m_kind == formKind::cancelling;
}

void TfSzv1_red::Sum_01Exit()
{
    // The totals come first, since Rasch_vznosClick takes the income from RzSpinEdit2 and not from
    // the months.
    totals().followAccrued({Sum, NETR});
    calculateOnLeaving();
}

void TfSzv1_red::NETR_01Exit()
{
    totals().followSickPaid({Sum, NETR});
    calculateOnLeaving();
}

void TfSzv1_red::Rasch_vznosClick()
{
    // The inputs are the category, the year and the taxable income as now shown in the boxes,
    // saved or not.
    const DbfRateTables rates(programContext().databasePath());
    const std::optional<Szv1Contributions> due = Rasch_vznos_1996(
        rates, Combo_kat_pl->currentText(), Combo_ras_per->currentText().toInt(), RzSpinEdit2->value());
    // Without a result both contribution boxes keep their present values.
    if (!due)
        return;
    RzSpinEdit3->setValue(due->strah);
    RzSpinEdit6->setValue(due->strah2);
}

// Clears the months and both contributions in any case, and the three totals only on request.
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

// Accruals, contributions and periods are kept unless the form is cancelling or of no
// payments and the user agreed to drop them.
void TfSzv1_red::applyFieldStates()
{
    const bool keep = !periodsDropped();
    for (NumberEdit* box : Sum + NETR + QList<NumberEdit*>{RzSpinEdit3, RzSpinEdit6})
        box->setEnabled(keep);
    periods->setEnabled(keep);
}

// m_kind holds the last kind that took effect, which is what a refusal returns to. Going from kind
// A to the cancelling one and answering no selects A again and leaves sums and field states
// untouched; answering yes zeroes the sums and disables the boxes.
void TfSzv1_red::RzComboBox3Change()
{
    if (RzComboBox3->code() != formKind::cancelling) {
        // Choosing another kind enables the boxes again, unless the category still drops the
        // periods, but zeroed sums do not come back.
        m_cancelAccepted = false;
        m_kind = RzComboBox3->code();
        applyFieldStates();
        return;
    }
    // The same kind picked again must not repeat the question.
    if (m_cancelAccepted)
        return;
    if (!confirm(cancellingQuestion)) {
        RzComboBox3->selectCode(m_kind);
        return;
    }
    m_cancelAccepted = true;
    m_kind = formKind::cancelling;
    // The totals follow the zeroed months, so that no stale sum is saved.
    zeroAccruals(true);
    applyFieldStates();
}

void TfSzv1_red::Combo_kat_plChange()
{
    const int index = Combo_kat_pl->currentIndex();
    RzLabel_kat->setText(index < 0 ? QString() : m_shortNames.value(index));
    // Consent belongs to one choice of category. Clearing it first means that a move from "БЕЗР"
    // to another category, or a refusal below, gives the boxes back unless the form is cancelling.
    m_noPaymentsAccepted = false;
    if (Combo_kat_pl->currentText() == kNoPayments) {
        if (confirm(u"При выборе типа сведений \"БЕЗР\"\rзаписи о начислениях, взносах и\r"
                    u"стаже будут удалены.\rВы согласны?"_s)) {
            m_noPaymentsAccepted = true;
            zeroAccruals(true);
        } else {
            // A refusal leaves no category selected rather than the previous one, which is not
            // remembered; the label is emptied to match.
            Combo_kat_pl->setCurrentIndex(-1);
            RzLabel_kat->clear();
        }
    }
    applyFieldStates();
    // Runs after the zeroing, so that an agreed "БЕЗР" is calculated on an income of 0.
    Rasch_vznosClick();
}

bool TfSzv1_red::checkFields()
{
    if (RzComboBox4->code().isEmpty())
        return refuse(u"Вид валюты\rдолжен быть указан."_s, RzComboBox4);
    return true;
}

bool TfSzv1_red::checkFieldsAfterDate()
{
    const int quarter = int(Spin_Kvartal->value());
    // Of the whole numbers from 0 to 4 only 1 is refused.
    if (quarter != 0 && quarter != 2 && quarter != 3 && quarter != 4)
        return refuse(u"Значение \"Квартал\"\rдолжен быть равным 0, 2, 3 или 4"_s, Spin_Kvartal);
    return true;
}

// The initial forms of the person are told apart by the quarter value.
bool TfSzv1_red::samePlace(const Dataset& other) const
{
    // Both sides are compared as whole numbers.
    return other.asInteger(u"kvartal"_s) == qint64(Spin_Kvartal->value());
}

// On save the territorial code counts as a special condition.
ServiceTypeVariant TfSzv1_red::serviceVariant() const
{
    return {.territorialIsSpecial = true};
}

/*
 * Adds the SZV-3 fields to the shared frame and computes the contribution of one quarter's form.
 * The calculation depends on the other forms of the year: earlierIncome() looks up what came
 * before this quarter, and after a save saved() finds the later quarters whose contribution
 * changed. For that m_stored keeps the form as it was when loaded, and is empty for a new one.
 * What may be filled in follows from the category and the kind of information, read from the boxes
 * each time.
 */
#include "forms1996/Szv3_red.h"

#include "forms/FormKinds.h"
#include "forms1996/Contributions2002.h"
#include "forms1996/EarlierQuarters.h"
#include "forms1996/FormEditing1996.h"
#include "forms1996/LaterQuarters.h"
#include "platform/data/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace vorn;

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
    // The base constructor has already placed the year, category, tariff and kind rows, so
    // RzComboBox3 exists here.
    buildFields(firstPage());
}

void TfSzv3_red::buildFields(QWidget* page)
{
    placeLabel(page, u"Квартал:"_s, QRect(290, 32, 60, 22));
    Spin_Kvartal = placeNumber(page, u"Spin_Kvartal"_s, QRect(350, 32, 40, 22), 9);

    addAccrualFormKinds(RzComboBox3);
    connectHandler(RzComboBox3, &QComboBox::activated, this, &TfSzv3_red::RzComboBox3Change);
    // The order is that of parts() and must match totals(): currency, total accruals, sick-leave
    // pay, taxable income.
    std::tie(RzComboBox4, RzSpinEdit4, RzSpinEdit5, RzSpinEdit2) = placeAccrualTotals(page, 144, 180).parts();
    RzSpinEdit3 = placeAmountRow(page, u"Взносы:"_s, u"RzSpinEdit3"_s, 258, false);
    auto* calculate = placeButton(page, u"Rasch_vznos"_s, u"Расчет"_s, QRect(306, 258, 80, 22));
    connectHandler(calculate, &QPushButton::clicked, this, &TfSzv3_red::Rasch_vznosClick);

    contract = placeContractFields(page);

    months = placeMonthlyAccruals(page);
    placeFillDate(374, 150);

    // Binding waits until all the controls are placed, as it takes their pointers.
    fields.bind(Spin_Kvartal, u"kvartal"_s);
    fields.bind(RzSpinEdit3, u"strah"_s);
    totals().bind(fields);
    contract.bind(fields);
    months.bind(fields);
    for (NumberEdit* sum : months.sums)
        connectHandler(sum, &NumberEdit::editingFinished, this, &TfSzv3_red::Sum_01Exit);
    for (NumberEdit* sick : months.sickPay)
        connectHandler(sick, &NumberEdit::editingFinished, this, &TfSzv3_red::NETR_01Exit);
}

AccrualTotals TfSzv3_red::totals() const
{
    return {RzComboBox4, RzSpinEdit4, RzSpinEdit5, RzSpinEdit2};
}

void TfSzv3_red::loadOwnFields(const Dataset& form)
{
    totals().presetCurrency(&form);
    m_kind = RzComboBox3->code();
    // Taken before any editing, so that saved() can compare the form as it was with the form as
    // written.
    m_stored = quarterFormOf(form);
}

void TfSzv3_red::presetFields()
{
    totals().presetCurrency(nullptr);
    m_kind = RzComboBox3->code();
    // A new form has no earlier state; a value left from a form edited before would spoil the
    // comparison in saved().
    m_stored.reset();
}

bool TfSzv3_red::periodsDropped() const
{
    // "БЕЗР" is not among these: it loses accruals and contributions but keeps its periods.
    return Combo_kat_pl->currentText() == u"ДП"_s || RzComboBox3->code() == formKind::cancelling;
}

// The category and the kind decide three things separately. "БЕЗР" allows neither months nor
// contributions; "СДП" allows contributions but no months; "ДП" allows both but no periods; a
// cancelling form allows none of the three.
void TfSzv3_red::applyFieldStates()
{
    const QString category = Combo_kat_pl->currentText();
    const bool cancelled = RzComboBox3->code() == formKind::cancelling;
    const bool noPayments = category == u"БЕЗР"_s || cancelled;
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
    // The question comes first, because a refusal empties the category, and the states and the
    // contribution must follow what is left in the box.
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
    // Asks only on a move from another kind to the cancelling one; confirm() stands last so that
    // the box appears in no other case. A refusal selects the previous kind again.
    if (RzComboBox3->code() == formKind::cancelling && m_kind != formKind::cancelling && !confirm(cancellingQuestion))
        RzComboBox3->selectCode(m_kind);
    // Read back from the box, so it is right after consent and refusal alike.
    m_kind = RzComboBox3->code();
    applyFieldStates();
}

void TfSzv3_red::Sum_01Exit()
{
    // The totals are updated first, since the contribution is computed from RzSpinEdit2.
    totals().followAccrued(months);
    calculateOnLeaving();
}

void TfSzv3_red::NETR_01Exit()
{
    totals().followSickPaid(months);
    calculateOnLeaving();
}

void TfSzv3_red::Rasch_vznosClick()
{
    const DbfRateTables rates(programContext().databasePath());
    const QString tariff = Combo_doptarif->currentText();
    const int year = Combo_ras_per->currentText().toInt();
    // The contribution now in the box is itself one of the inputs, along with the income of
    // earlier quarters, so the result can depend on more than this form's income.
    RzSpinEdit3->setValue(szv3Contribution(rates, regressiveScale(programContext().databaseIni()),
                                           Combo_kat_pl->currentText(), tariff, year, RzSpinEdit2->value(),
                                           RzSpinEdit3->value(), earlierIncome()));
    // The warning about a missing tariff rate comes after the box is filled and does not undo the
    // result.
    if (const auto missing = missingAdditionalRate(rates, CategoryGroup::Year2001, tariff, year))
        warn(*missing);
}

// The form is described from the boxes and not from its stored row, so a category, year or quarter
// just changed counts before it is saved.
std::optional<Decimal> TfSzv3_red::earlierIncome() const
{
    QuarterForm form;
    form.num_doc = DocNumber; // the form's stored row, if any, is what the editor replaces
    form.num = person();
    form.category = Combo_kat_pl->currentText();
    form.year = Combo_ras_per->currentText().toInt();
    form.quarter = int(Spin_Kvartal->value());
    DbfDataset stored;
    openBaseTable(stored, u"szv3.dbf"_s, u"num_period"_s);
    return EarlierQuarters(stored).incomeBefore(form);
}

// The later quarters of the year accrue on the income up to them: those whose contribution the
// save changed are named, and recomputed when the user wants.
void TfSzv3_red::saved()
{
    DbfDataset stored;
    openBaseTable(stored, u"szv3.dbf"_s, u"num_period"_s);
    const DbfRateTables rates(programContext().databasePath());
    LaterQuarters later(stored, rates, regressiveScale(programContext().databaseIni()));
    // Here the form is read from the table, which by now holds the saved values, and not from the
    // boxes.
    const QuarterForm form = quarterFormOf(forms());
    // Both states are needed: a form moved from one quarter to another can affect the quarters
    // after its old place as well as those after the new one.
    const QList<QuarterAccrual> changes = later.changedAfter(form, m_stored);
    // With no changes nothing is asked, and a refusal leaves the later forms as stored.
    if (!changes.isEmpty() && confirm(laterQuartersQuestion(form.year, changes)))
        later.write(changes);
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
    // The quarter is compared as a whole number, taken from the box as it stands.
    return other.asInteger(u"kvartal"_s) == qint64(Spin_Kvartal->value());
}

/*
 * Builds and works the shared parts of the form editors: it places labelled boxes, binds them to
 * the fields of a header row, computes the year's totals from the month boxes and carries out the
 * steps of a save or of leaving without one. The placing functions return small structs of box
 * pointers, whose methods then read and fill those same boxes, so a struct is usable only after
 * its placing function has run. On a save, beginForm opens the header row, the caller stores its
 * fields and finishForm completes it; leaveUnsaved is the other way out.
 */
#include "forms1996/FormEditing1996.h"

#include "forms/FormKinds.h"
#include "forms/ServiceType.h"
#include "forms1996/AccrualIncome.h"
#include "forms1996/ServicePeriods1996.h"
#include "forms1996/StoredPeriods.h"
#include "persons/Snils.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/text/Dates.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Edits.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn {

namespace formEditing {

QString employeeCaption(const Dataset& person)
{
    QStringList names;
    for (const QString& field : {u"family"_s, u"name"_s, u"father"_s, u"snils"_s})
        names << person.asString(field).trimmed();
    return u"Сотрудник: "_s + names.join(u' ');
}

// In February 2009 this gives 2008, and from 1 March 2009 it gives 2009.
int proposedYear()
{
    const QDate now = today();
    return now.month() > 2 ? now.year() : now.year() - 1;
}

// Works through a dataset of its own, so the search does not move the cursor of the list's forms.
// It stops at the first row that `like` accepts, and callers rely on that: whatever `like` noted
// last then belongs to the matching row.
bool anotherFormLike(const QString& table, const QList<qint64>& personRows, qint64 docNumber,
                     const std::function<bool(const Dataset& form)>& like)
{
    DbfDataset all;
    openBaseTable(all, table, u"num_period"_s);
    for (const qint64 person : personRows) {
        // Both ends of the range are the same list row number, so the loop meets only that row's
        // forms.
        all.setRange({person}, {person});
        for (; !all.eof(); all.next())
            if (all.asInteger(u"num_doc"_s) != docNumber && like(all))
                return true;
    }
    return false;
}

QString duplicateFormMessage(const QString& shownKind)
{
    return u"Форма с типом сведений: \r"_s + shownKind + u" уже существует.\r"_s
           + u"Форма с данным типом сведений\rс данным расчетным периодом\rможет быть только одна."_s;
}

// When editing, `forms` must already stand on the form's row, since nothing here looks it up.
// Appending sets the two numbers that tie the row to its document and its person, so they must be
// right before the caller stores the other fields.
void beginForm(RowWrites& writes, Dataset& forms, bool isNew, qint64 docNumber, qint64 person)
{
    if (!isNew) {
        writes.edit(forms);
        return;
    }
    writes.append(forms);
    forms.setValue(u"num_doc"_s, docNumber);
    forms.setValue(u"num"_s, person);
    forms.setValue(u"check"_s, false);
}

// Must follow beginForm, while the header row is still open for changes.
void finishForm(RowWrites& writes, Dataset& forms, const QDate& filled, const ServiceType& type,
                bool periodsDropped, ServicePeriods1996& periods, qint64 docNumber)
{
    forms.setValue(u"d_zapol"_s, filled);
    storeServiceType(forms, type);
    // Passing `writes` makes the deletion part of the save, unlike the call in leaveUnsaved, which
    // has no batch to join.
    if (periodsDropped)
        periods.deleteAll(docNumber, writes);
}

void leaveUnsaved(const StoredPeriods* stored, ServicePeriods1996& periods, qint64 docNumber, Dataset& forms)
{
    if (stored != nullptr)
        stored->restore();
    else
        periods.deleteAll(docNumber);
    // Only a row that is being edited or appended has something to cancel; a dataset that is
    // merely browsing is left alone.
    if (forms.state() != Dataset::State::Browse)
        forms.cancel();
}

} // namespace formEditing

ContractFields placeContractFields(QWidget* page)
{
    placeLabel(page, u"Номер договора:"_s, QRect(10, 300, 170, 22));
    auto* number = new LineEdit(u"RzEdit1"_s, page);
    number->setUpperCase(true);
    number->setMaxLength(20);
    number->setGeometry(180, 300, 200, 22);
    placeLabel(page, u"Дата договора:"_s, QRect(10, 326, 170, 22));
    auto* date = new DateEdit(u"DBDateTimeEditEh4"_s, page);
    date->setGeometry(180, 326, 100, 22);
    placeLabel(page, u"Вид выплаты:"_s, QRect(10, 352, 170, 22));
    QComboBox* payment = placeList(page, u"RzComboBox1"_s, QRect(180, 352, 120, 22));
    payment->addItems({u"ПРОЧЕЕ"_s, u"АВАНС"_s});
    // Qt selects the first item when items are added to an empty list, so the choice is cleared
    // afterwards; otherwise each new form would start as "ПРОЧЕЕ".
    payment->setCurrentIndex(-1);
    return {number, date, payment};
}

void ContractFields::bind(FieldBinding& fields) const
{
    fields.bind(RzEdit1, u"num_dog"_s);
    fields.bind(DBDateTimeEditEh4, u"d_dog"_s);
    fields.bind(RzComboBox1, u"vid_vipl"_s);
}

// The box is zeroed as it is switched off, so an amount entered earlier does not stay in a field
// the form no longer allows. Switching it on keeps the value it has.
void allowAmount(NumberEdit* box, bool on)
{
    if (!on)
        box->setValue(0);
    box->setEnabled(on);
}

// Both lists are filled in calendar order, so index 0 is January and index 11 December; bind and
// the totals depend on this.
MonthlyAccruals placeMonthlyAccruals(QWidget* page)
{
    static const QString months[] = {u"Январь:"_s,   u"Февраль:"_s, u"Март:"_s,   u"Апрель:"_s,
                                     u"Май:"_s,      u"Июнь:"_s,    u"Июль:"_s,   u"Август:"_s,
                                     u"Сентябрь:"_s, u"Октябрь:"_s, u"Ноябрь:"_s, u"Декабрь:"_s};
    auto* heading = placeLabel(page, u"Начисления, учитываемые при назначении пенсии"_s, QRect(410, 32, 370, 20));
    heading->setStyleSheet(u"font-weight: bold;"_s);
    placeLabel(page, u"Всего:"_s, QRect(500, 54, 130, 20));
    placeLabel(page, u"В т.ч. б/листкам:"_s, QRect(640, 54, 130, 20));
    MonthlyAccruals accruals;
    for (int month = 1; month <= 12; ++month) {
        // Rows are 26 pixels apart: January stands at 78, just under the column headings at 54,
        // and December at 364.
        const int top = 52 + month * 26;
        placeLabel(page, months[month - 1], QRect(410, top, 90, 22));
        accruals.sums << placeAmount(page, u"Sum_"_s + monthSuffix(month), QRect(500, top, 130, 22));
        accruals.sickPay << placeAmount(page, u"NETR_"_s + monthSuffix(month), QRect(640, top, 130, 22));
    }
    return accruals;
}

// Needs all twelve boxes in both lists, as placeMonthlyAccruals leaves them; a shorter list would
// be read past its end.
void MonthlyAccruals::bind(FieldBinding& fields) const
{
    for (int month = 1; month <= 12; ++month) {
        fields.bind(sums[month - 1], u"sum_"_s + monthSuffix(month));
        fields.bind(sickPay[month - 1], u"netr_"_s + monthSuffix(month));
    }
}

// The currency and the totals have separate tops, so a form can put rows of its own between them.
// With totalsTop 200 the three totals stand at 200, 226 and 252.
AccrualTotals placeAccrualTotals(QWidget* page, int currencyTop, int totalsTop)
{
    placeLabel(page, u"Вид валюты:"_s, QRect(10, currencyTop, 150, 22));
    CodeComboBox* currency = placeCurrencyBox(page, QRect(160, currencyTop, 200, 22));
    NumberEdit* accrued = placeAmountRow(page, u"Начисления всего:"_s, u"RzSpinEdit4"_s, totalsTop, true);
    NumberEdit* sickPaid = placeAmountRow(page, u"В т.ч. б/листкам всего:"_s, u"RzSpinEdit5"_s, totalsTop + 26, true);
    NumberEdit* income = placeAmountRow(page, u"Налогооблагаемый доход:"_s, u"RzSpinEdit2"_s, totalsTop + 52, true);
    return {currency, accrued, sickPaid, income};
}

// Each item carries its code beside the shown text; selecting, comparing and storing go by the
// code, so a caption can change without touching stored forms.
void addAccrualFormKinds(CodeComboBox* kinds)
{
    kinds->addCoded(u"ИСХОДНАЯ"_s, formKind::initial);
    kinds->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    kinds->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
    kinds->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
}

NumberEdit* placeAmountRow(QWidget* page, const QString& caption, const QString& name, int top, bool readOnly)
{
    placeLabel(page, caption, QRect(10, top, 170, 22));
    NumberEdit* box = placeAmount(page, name, QRect(180, top, 120, 22));
    box->setReadOnly(readOnly);
    return box;
}

// The sick-leave total is not touched, as it does not depend on the accruals; the income depends
// on both columns and is recomputed in either method.
void AccrualTotals::followAccrued(const MonthlyAccruals& months) const
{
    accrued->setValue(months.accrued());
    income->setValue(months.income());
}

void AccrualTotals::followSickPaid(const MonthlyAccruals& months) const
{
    sickPaid->setValue(months.sickPaid());
    income->setValue(months.income());
}

// A stored currency is left as the box shows it, so the form's fields have to be loaded first. The
// null test comes first because a new form has no row to read.
void AccrualTotals::presetCurrency(const Dataset* stored) const
{
    if (stored == nullptr || stored->asString(u"money"_s).isEmpty())
        currency->selectCode(u"РУБ"_s);
}

void AccrualTotals::bind(FieldBinding& fields) const
{
    fields.bind(currency, u"money"_s);
    fields.bind(accrued, u"sum"_s);
    fields.bind(sickPaid, u"netr"_s);
    fields.bind(income, u"dohod"_s);
}

namespace {

// Keeps the order of the boxes, so the two lists given to taxableIncome match month by month.
QList<double> valuesOf(const QList<NumberEdit*>& boxes)
{
    QList<double> values;
    for (const NumberEdit* box : boxes)
        values << box->value();
    return values;
}

} // namespace

double MonthlyAccruals::accrued() const
{
    return accrualTotal(valuesOf(sums)).toDouble();
}

double MonthlyAccruals::sickPaid() const
{
    return accrualTotal(valuesOf(sickPay)).toDouble();
}

double MonthlyAccruals::income() const
{
    return taxableIncome(valuesOf(sums), valuesOf(sickPay)).toDouble();
}

// Month 3 gives "03" and month 12 stays "12". Box names and field names are both built from this,
// so a change here would break the bindings to the table.
QString monthSuffix(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

} // namespace vorn

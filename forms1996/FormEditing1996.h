#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <tuple>

class QComboBox;
class QDate;
class QWidget;

namespace vorn {

class Dataset;
class CodeComboBox;
class DateEdit;
class FieldBinding;
class LineEdit;
class NumberEdit;
class RowWrites;
class ServicePeriods1996;
class StoredPeriods;
struct ServiceType;

// Pieces of the 1996–2009 form editors: the amounts, the monthly accruals, the contract fields
// and the steps of a save.

// Enables an amount box, or disables it emptied, as the form's choices allow the amount.
void allowAmount(NumberEdit* box, bool on);

// The monthly accruals of an SZV-1 or SZV-3 form, "Январь:" to "Декабрь:", each with the part
// paid as sick leave: Sum_01 … Sum_12 and NETR_01 … NETR_12 in two columns at the right of
// the page.
struct MonthlyAccruals {
    QList<NumberEdit*> sums;
    QList<NumberEdit*> sickPay;

    double accrued() const;
    double sickPaid() const;
    // The taxable income: the accruals less the sick-leave pay.
    double income() const;
    // To sum_01 … sum_12 and netr_01 … netr_12.
    void bind(FieldBinding& fields) const;
};
MonthlyAccruals placeMonthlyAccruals(QWidget* page);

// The currency of an SZV-1 or SZV-3 form with the read-only totals of its months under it:
// RzComboBox4 "Вид валюты:", RzSpinEdit4 "Начисления всего:", RzSpinEdit5 "В т.ч. б/листкам
// всего:" and RzSpinEdit2 "Налогооблагаемый доход:", the accruals less the sick-leave pay.
struct AccrualTotals {
    CodeComboBox* currency;
    NumberEdit* accrued;
    NumberEdit* sickPaid;
    NumberEdit* income;

    // A month's accruals left, or its sick-leave part: that total and the income follow.
    void followAccrued(const MonthlyAccruals& months) const;
    void followSickPaid(const MonthlyAccruals& months) const;
    // A new form's currency, or that of a stored one, which is roubles where none is stored.
    void presetCurrency(const Dataset* stored) const;
    // To money, sum, netr and dohod.
    void bind(FieldBinding& fields) const;
    // The boxes in the order above, for std::tie.
    std::tuple<CodeComboBox*, NumberEdit*, NumberEdit*, NumberEdit*> parts() const
    {
        return {currency, accrued, sickPaid, income};
    }
};
AccrualTotals placeAccrualTotals(QWidget* page, int currencyTop, int totalsTop);
// The kinds of information of the SZV-1 and SZV-3 forms, the cancelling one (ОТМН) last.
void addAccrualFormKinds(CodeComboBox* kinds);
// An amount of these forms under the totals: its caption, then its box.
NumberEdit* placeAmountRow(QWidget* page, const QString& caption, const QString& name, int top, bool readOnly);
// "01" … "12": the month in the names of the boxes and of the fields.
QString monthSuffix(int month);

// What the SZV-1, SZV-3 and SZV-4 editors share about their form.
namespace formEditing {
// "Сотрудник: " and the family, name, father's name and SNILS of the person (Dbf_spis).
QString employeeCaption(const Dataset& person);
// The year a new form proposes: the current one, the previous one in January and February.
int proposedYear();
// Whether another form than `docNumber` of the person's list rows in the header table `table`
// (on its tag num_period), whatever year a list shows, is `like` this one.
bool anotherFormLike(const QString& table, const QList<qint64>& personRows, qint64 docNumber,
                     const std::function<bool(const Dataset& form)>& like);
// The refusal of a second form of a kind that may be there once, by the kind as shown.
QString duplicateFormMessage(const QString& shownKind);
// Begins the header row: edits the current one, or appends a new form of the person
// unmarked.
void beginForm(RowWrites& writes, Dataset& forms, bool isNew, qint64 docNumber, qint64 person);
// Ends the header row of a save: the date of filling and the type of service; the periods
// of a form whose choices drop them go in the same all-or-nothing write.
void finishForm(RowWrites& writes, Dataset& forms, const QDate& filled, const ServiceType& type,
                bool periodsDropped, ServicePeriods1996& periods, qint64 docNumber);
// A form left unsaved. A new one (no `stored`): its periods, stored as they were accepted,
// go and the header row is not appended. A stored one gets its periods back as they were
// when it was opened; its header, written only by a save, stays as it is.
void leaveUnsaved(const StoredPeriods* stored, ServicePeriods1996& periods, qint64 docNumber, Dataset& forms);
} // namespace formEditing

// The contract and payment fields of the SZV-1 and SZV-3 forms, at the left under the sums.
struct ContractFields {
    LineEdit* RzEdit1;           // contract number
    DateEdit* DBDateTimeEditEh4; // contract date
    QComboBox* RzComboBox1;      // kind of payment

    // To num_dog, d_dog and vid_vipl; a blank date shows empty.
    void bind(FieldBinding& fields) const;
};
ContractFields placeContractFields(QWidget* page);
} // namespace vorn

#pragma once

#include "foundation/kit/Placing.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDate;
class QFrame;
class QLabel;
class QTabWidget;
class QWidget;

namespace vorn {

class Button;
class CodeComboBox;
class Dataset;
class DateEdit;
class LineEdit;
class NumberEdit;
class RowWrites;
class ServicePeriods1996;
struct ServiceType;

// Pieces the SZV-K windows are laid out from, beside those of every window (Placing.h).

// The frame of an editor window over its whole client area: a box with the title and under
// it the page control with two pages.
struct EditorFrame {
    QFrame* frame;
    QTabWidget* pages;
    QWidget* first;
    QWidget* second;
};
EditorFrame placeEditorFrame(QWidget* window, const QString& title, const QString& firstPage,
                             const QString& secondPage);

// An amount box of the 1996–2009 editors: kopecks from 0 to 99 999 999 999.
NumberEdit* placeAmount(QWidget* parent, const QString& name, const QRect& rect);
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
};
MonthlyAccruals placeMonthlyAccruals(QWidget* page);
// "01" … "12": the month in the names of the boxes and of the fields.
QString monthSuffix(int month);

// What the SZV-1, SZV-3 and SZV-4 editors share about their form.
namespace formEditing {
// "Сотрудник: " and the family, name, father's name and SNILS of the person (Dbf_spis).
QString employeeCaption(const Dataset& person);
// The year a new form proposes: the current one, the previous one in January and February.
int proposedYear();
// Whether another form than `docNumber` of the person in the header table `table` (on its
// tag num_period), whatever year a list shows, is `like` this one.
bool anotherFormLike(const QString& table, qint64 person, qint64 docNumber,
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
// A form left unsaved. A new one: its periods, stored as they were accepted, go and the
// header row is not appended. A stored one keeps its header but takes the type of service
// its periods now give (`typeNow` is asked only then).
void leaveUnsaved(bool isNew, ServicePeriods1996& periods, qint64 docNumber, Dataset& forms,
                  const std::function<ServiceType()>& typeNow);
} // namespace formEditing

// The contract and payment fields of the SZV-1 and SZV-3 forms, at the left under the sums.
struct ContractFields {
    LineEdit* RzEdit1;           // contract number
    DateEdit* DBDateTimeEditEh4; // contract date
    QComboBox* RzComboBox1;      // kind of payment
};
ContractFields placeContractFields(QWidget* page);
// Loads the contract fields from a form: a blank date shows empty.
void loadContractFields(const ContractFields& fields, const Dataset& form);
void storeContractFields(const ContractFields& fields, Dataset& form);
// The currency list of the SZV-1 and SZV-3 forms.
CodeComboBox* placeCurrencyBox(QWidget* page, const QRect& rect);

// Which of the three parameters of an early-pension condition (months or hours or jumps,
// days or minutes, share of the rate) its unit (`ei` of v_let.dbf) lets the user give.
struct LongServiceParameters {
    bool first, second, third;
};
LongServiceParameters longServiceParameters(const QString& unit);

// Whether the dataset stands on a row that the buttons acting on "the current row" can take.
bool hasCurrentRow(const Dataset& rows);

// The number (n_zap) a new row of a numbered list takes: one past its last row's, 1 for an
// empty list. Leaves the cursor on the last row.
qint64 nextRowNumber(Dataset& rows);

// The codes (kod_pfr) of a code book of the current base in the order of its tag; with
// `before2002` only those whose validity begins in a year before 2002 (an empty begin
// counts as the earliest date). Throws DatasetError.
QStringList bookCodes(const QString& table, bool before2002 = false);
// The codes of a code book of the current base in the order of its tag that are valid at
// some time in the years firstYear to lastYear: a validity that begins by the end of the
// last year and does not end before the first (empty dates are open). Throws DatasetError.
QStringList bookCodesValidIn(const QString& table, int firstYear, int lastYear);

} // namespace vorn

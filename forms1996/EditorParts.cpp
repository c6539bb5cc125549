/*
 * Builds the widgets the form editors have in common and carries their values to and from the
 * header row. The placing functions create named controls at fixed positions and hand back
 * pointers to them, while the load and store functions move the contract fields between those
 * controls and a dataset row. A save runs beginForm, then the field writes, then finishForm on one
 * RowWrites, whose commit is left to the caller; leaveUnsaved handles a form closed without
 * saving. The code book and duplicate checks open tables of their own, so the editor's cursors
 * stay where they are.
 */
#include "forms1996/EditorParts.h"

#include "forms1996/ServicePeriods1996.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "forms2010/ServiceType2010.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/BookKeys.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {

EditorFrame placeEditorFrame(QWidget* window, const QString& title, const QString& firstPage,
                             const QString& secondPage)
{
    auto* frame = new QFrame(window);
    frame->setObjectName(u"RzPanel1"_s);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(QRect(QPoint(0, 0), WorkingWindow::clientSize));
    auto* heading = placeLabel(frame, title, QRect(16, 4, 500, 24));
    heading->setObjectName(u"RzLabel1"_s);
    heading->setStyleSheet(u"color: navy; font-weight: bold; font-size: 12pt;"_s);

    auto* pages = new QTabWidget(frame);
    pages->setObjectName(u"RzPageControl1"_s);
    pages->setGeometry(4, 30, 792, 432);
    // The pages are made without a parent; addTab hands them to the tab widget, which deletes them
    // together with the frame.
    auto* first = new QWidget;
    first->setObjectName(u"TabSheet1"_s);
    auto* second = new QWidget;
    second->setObjectName(u"TabSheet2"_s);
    pages->addTab(first, firstPage);
    pages->addTab(second, secondPage);
    return {frame, pages, first, second};
}

// The unit is compared exactly. "ч-с" gives first and third, "ст" the third alone, and an empty or
// unlisted unit gives none of them.
LongServiceParameters longServiceParameters(const QString& unit)
{
    if (unit == u"м-д"_s || unit == u"ч-м"_s)
        return {true, true, false};
    if (unit == u"ч-с"_s)
        return {true, false, true};
    if (unit == u"кол"_s)
        return {true, false, false};
    if (unit == u"ст"_s)
        return {false, false, true};
    return {false, false, false};
}

// isOpen is asked first, so a closed dataset answers false without being asked for its rows.
bool hasCurrentRow(const Dataset& rows)
{
    // The cursor stays on the last row when it runs past it (eof), as after last().
    return rows.isOpen() && !rows.isEmpty();
}

// The rows must already be narrowed to the one list and ordered by n_zap, because only the last
// row is looked at. With a last number of 7 the result is 8, even if numbers before it are free.
qint64 nextRowNumber(Dataset& rows)
{
    if (rows.isEmpty())
        return 1;
    rows.last();
    return rows.asInteger(u"n_zap"_s) + 1;
}

QStringList bookCodes(const QString& table, bool before2002)
{
    DbfDataset book;
    openBaseTable(book, table, u"kod_pfr"_s);
    QStringList codes;
    for (; !book.eof(); book.next()) {
        // A blank begin becomes zeroDate() before its year is compared. With before2002, a code
        // beginning on 31.12.2001 is taken and one beginning on 01.01.2002 is not.
        const QDate begin = book.asDate(u"d_beg"_s);
        if (!before2002 || (isBlankDate(begin) ? zeroDate() : begin).year() < 2002)
            codes << book.asString(u"kod_pfr"_s);
    }
    return codes;
}

namespace formEditing {

QString employeeCaption(const Dataset& person)
{
    QStringList names;
    for (const QString& field : {u"family"_s, u"name"_s, u"father"_s, u"snils"_s})
        names << person.asString(field).trimmed();
    return u"Сотрудник: "_s + names.join(u' ');
}

// On 28 February 2003 this gives 2002, on 1 March 2003 it gives 2003.
int proposedYear()
{
    const QDate now = today();
    return now.month() > 2 ? now.year() : now.year() - 1;
}

bool anotherFormLike(const QString& table, qint64 person, qint64 docNumber,
                     const std::function<bool(const Dataset& form)>& like)
{
    DbfDataset all;
    openBaseTable(all, table, u"num_period"_s);
    // Only the person, the first part of the tag's key, bounds the range, so the forms of all
    // years pass through. `like` must compare the year itself if the year matters.
    all.setRange({person}, {person});
    for (; !all.eof(); all.next())
        if (all.asInteger(u"num_doc"_s) != docNumber && like(all))
            return true;
    return false;
}

QString duplicateFormMessage(const QString& shownKind)
{
    return u"Форма с типом сведений: \r"_s + shownKind + u" уже существует.\r"_s
           + u"Форма с данным типом сведений\rс данным расчетным периодом\rможет быть только одна."_s;
}

// Has to run before any field of the header is set, since it puts the row into editing or appends
// it. A stored form keeps its number, person and mark; only a new one has them written here.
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

// Needs the row that beginForm opened in the same `writes`. Passing `writes` on to deleteAll ties
// the removal of the periods to the header, so a failed save does not lose them.
void finishForm(RowWrites& writes, Dataset& forms, const QDate& filled, const ServiceType& type,
                bool periodsDropped, ServicePeriods1996& periods, qint64 docNumber)
{
    forms.setValue(u"d_zapol"_s, filled);
    storeServiceType(forms, type);
    if (periodsDropped)
        periods.deleteAll(docNumber, writes);
}

void leaveUnsaved(bool isNew, ServicePeriods1996& periods, qint64 docNumber, Dataset& forms,
                  const std::function<ServiceType()>& typeNow)
{
    if (isNew) {
        // No header row is written here, so the periods are deleted on their own, without a
        // RowWrites.
        periods.deleteAll(docNumber);
        // A new form closed before its row was appended has nothing to cancel, hence the check of
        // the state.
        if (forms.state() == Dataset::State::Insert)
            forms.cancel();
        return;
    }
    RowWrites writes;
    // The row must be in editing before storeServiceType sets its fields, and the commit comes
    // last.
    writes.edit(forms);
    storeServiceType(forms, typeNow());
    writes.commit();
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
    // addItems selects the first entry of an empty list, so the selection is cleared to keep a new
    // form from starting with "ПРОЧЕЕ" unasked.
    payment->setCurrentIndex(-1);
    return {number, date, payment};
}

void loadContractFields(const ContractFields& fields, const Dataset& form)
{
    fields.RzEdit1->setText(form.asString(u"num_dog"_s));
    const QDate contract = form.asDate(u"d_dog"_s);
    fields.DBDateTimeEditEh4->setDate(isBlankDate(contract) ? QDate() : contract);
    // findText gives -1 for a text that is not in the list, an empty one included, and the box
    // then shows no selection.
    fields.RzComboBox1->setCurrentIndex(fields.RzComboBox1->findText(form.asString(u"vid_vipl"_s)));
}

// The counterpart of loadContractFields; the row must already be in editing or insertion, so it
// belongs between beginForm and finishForm. With no payment kind selected an empty text is stored.
void storeContractFields(const ContractFields& fields, Dataset& form)
{
    form.setValue(u"num_dog"_s, fields.RzEdit1->text());
    form.setValue(u"d_dog"_s, fields.DBDateTimeEditEh4->date());
    form.setValue(u"vid_vipl"_s, fields.RzComboBox1->currentText());
}

CodeComboBox* placeCurrencyBox(QWidget* page, const QRect& rect)
{
    auto* currency = new CodeComboBox(u"RzComboBox4"_s, page);
    currency->addCoded(u"РУБЛИ"_s, u"РУБ"_s);
    currency->addCoded(u"ДОЛЛАРЫ"_s, u"ДОЛ"_s);
    currency->addCoded(u"МАРКИ"_s, u"ДМ"_s);
    currency->setGeometry(rect);
    return currency;
}

NumberEdit* placeAmount(QWidget* parent, const QString& name, const QRect& rect)
{
    return placeNumber(parent, name, rect, 99'999'999'999.0, 2, 1);
}

void allowAmount(NumberEdit* box, bool on)
{
    // The box is zeroed and not just greyed out, because totals and saves read the value of a
    // disabled box too. Enabling it again does not bring the old amount back.
    if (!on)
        box->setValue(0);
    box->setEnabled(on);
}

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
        // Rows stand 26 apart and are 22 high: January is at 78, December at 364.
        const int top = 52 + month * 26;
        placeLabel(page, months[month - 1], QRect(410, top, 90, 22));
        // Boxes are added in month order, so index 0 is January in both lists, and index month - 1
        // in general.
        accruals.sums << placeAmount(page, u"Sum_"_s + monthSuffix(month), QRect(500, top, 130, 22));
        accruals.sickPay << placeAmount(page, u"NETR_"_s + monthSuffix(month), QRect(640, top, 130, 22));
    }
    return accruals;
}

double MonthlyAccruals::accrued() const
{
    double total = 0;
    for (const NumberEdit* box : sums)
        total += box->value();
    return total;
}

// This amount is already contained in accrued(), as the column's heading says, so the two must not
// be added together.
double MonthlyAccruals::sickPaid() const
{
    double total = 0;
    for (const NumberEdit* box : sickPay)
        total += box->value();
    return total;
}

// Pads to two digits: 3 gives "03" and 12 stays "12". The names of the monthly boxes are built
// with it.
QString monthSuffix(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

QStringList bookCodesValidIn(const QString& table, int firstYear, int lastYear)
{
    DbfDataset book;
    openBaseTable(book, table, u"kod_pfr"_s);
    QStringList codes;
    for (; !book.eof(); book.next()) {
        const QDate begin = book.asDate(u"d_beg"_s);
        const QDate end = book.asDate(u"d_end"_s);
        // The two tests together find an overlap with the years, not full coverage. For 2002 to
        // 2009 a validity from 15.05.2001 to 31.12.2002 is taken, while one that ended on
        // 31.12.2001 fails the second test.
        const bool begun = isBlankDate(begin) || begin <= QDate(lastYear, 12, 31);
        const bool lasting = isBlankDate(end) || end >= QDate(firstYear, 1, 1);
        if (begun && lasting)
            codes << book.asString(u"kod_pfr"_s);
    }
    return codes;
}

} // namespace vorn

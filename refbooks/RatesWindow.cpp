/*
 * Edits the yearly rows of one payer category. Category is filled before the window is shown, and
 * the row filter, the title and new rows all take the category from it. The overrides propose a
 * year, choose the focus, refuse a second row for a year and put the category's kod on new rows,
 * guided by the rules given to the constructor.
 */
#include "refbooks/RatesWindow.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Edits.h"
#include "refbooks/RateInputs.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn {

BookDescription describe(const RatesBook& book)
{
    // The YEAR order also serves checkRow(), which searches by the year alone.
    return {
        .objectName = book.objectName,
        .table = book.table,
        .orderTag = u"YEAR"_s,
        .title = book.title,
        .heading = book.heading,
        .columns = book.columns,
        .inputs = book.inputs,
        .rowKey = book.rowKey,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = book.deleteQuestion,
        .picks = {},
        .rowColour = {},
        .pickButton = {},
    };
}

RatesWindow::RatesWindow(QWidget* parent, const BookDescription& book, const RatesRules& rules)
    : BookWindow(parent, book), m_rules(rules)
{
    Dbf->setObjectName(u"Dbf1"_s);
    // The filter reads Category when it runs, so it can be set here although the category is
    // filled in later.
    keepRowsWhere([this](const Dataset& row) { return row.asInteger(u"kod"_s) == Category.kod; });
}

void RatesWindow::formShow()
{
    titleLabel()->setText(book().title + Category.kod_kat
                          + (m_rules.titleWithName ? u' ' + Category.sname : QString()));
    BookWindow::formShow();
}

void RatesWindow::presetNew()
{
    // A book given to this window needs a NumberEdit for the field year; this line and checkRow()
    // rely on it.
    if (m_rules.presetYear != 0)
        qobject_cast<NumberEdit*>(input(u"year"_s))->setValue(m_rules.presetYear);
}

QWidget* RatesWindow::focusedInput(bool adding) const
{
    return input(adding ? m_rules.focusOnAdd : m_rules.focusOnChange);
}

bool RatesWindow::checkRow()
{
    if (!adding())
        return true;
    auto* year = qobject_cast<NumberEdit*>(input(u"year"_s));
    year->setValue(year->value()); // what is stored: a year typed beyond the range is at its end
    // The search moves the cursor, so the current row is remembered and returned to; an empty list
    // has none to return to.
    const Dataset::Bookmark here = Dbf->bookmark();
    const bool onRow = hasRow();
    const bool present = Dbf->findKey({qint64(year->value())});
    if (onRow)
        Dbf->gotoBookmark(here);
    return !present || refuse(u"Настройки для введенного\rгода уже существуют."_s, input(m_rules.focusOnRefusal));
}

void RatesWindow::completeRow(Dataset& row, bool adding)
{
    // A changed row keeps the kod it was stored with.
    if (adding)
        row.setValue(u"kod"_s, Category.kod);
}

RatesFrom2010Window::RatesFrom2010Window(QWidget* parent, const BookDescription& book)
    : RatesWindow(parent, book,
                  {.titleWithName = false, .presetYear = 2010, .focusOnAdd = u"year"_s, .focusOnChange = u"year"_s,
                   .focusOnRefusal = u"gr_vznos"_s})
{
}

BookDescription RatesFrom2010Window::describe2010(const QString& objectName, bool medicalFunds)
{
    // The table, row key and delete question stay at the defaults of RatesBook, among them
    // maximum.dbf and kod_regr.
    return describe(RatesBook{.objectName = objectName,
                              .title = u"Тарифы страховых взносов: "_s,
                              .heading = u"Введите данные шкалы взносов"_s,
                              .columns = columns2010(medicalFunds),
                              .inputs = inputs2010(medicalFunds)});
}

} // namespace vorn

#include "refbooks/RatesWindow.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Edits.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn {

RatesWindow::RatesWindow(QWidget* parent, const BookDescription& book, const RatesRules& rules)
    : BookWindow(parent, book), m_rules(rules)
{
    Dbf->setObjectName(u"Dbf1"_s);
    keepRowsWhere([this](const Dataset& row) { return row.asInteger(u"kod"_s) == Category.kod; });
}

void RatesWindow::formShow()
{
    titleLabel()->setText(m_rules.titlePrefix + Category.kod_kat
                          + (m_rules.titleWithName ? u' ' + Category.sname : QString()));
    BookWindow::formShow();
}

void RatesWindow::presetNew()
{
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
    const Dataset::Bookmark here = Dbf->bookmark();
    const bool onRow = hasRow();
    const bool present = Dbf->findKey({qint64(year->value())});
    if (onRow)
        Dbf->gotoBookmark(here);
    return !present || refuse(u"Настройки для введенного\rгода уже существуют."_s, input(m_rules.focusOnRefusal));
}

void RatesWindow::completeRow(Dataset& row, bool adding)
{
    if (adding)
        row.setValue(u"kod"_s, Category.kod);
}

} // namespace vorn

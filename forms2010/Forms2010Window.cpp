/*
 * Extends the shared forms list window with what the lists of the forms from 2010 have in common:
 * a button that opens the payment-percentage panel, and a builder of the grid columns. A derived
 * window calls formColumns while it fills in the description for the base constructor, which works
 * because the method is static and needs no finished object.
 */
#include "forms2010/Forms2010Window.h"

#include "forms2010/PaymentPercentagePanel.h"

using namespace Qt::StringLiterals;

namespace vorn {

Forms2010Window::Forms2010Window(QWidget* parent, PersonFormsDescription description)
    : PersonFormsWindow(parent, std::move(description))
    , RzPanel4(new PaymentPercentagePanel(this))
{
    addButton(u"RzBitBtn12"_s, u"Процент уплаты"_s, 5, [this] { RzBitBtn12Click(); });
}

void Forms2010Window::RzBitBtn12Click()
{
    RzPanel4->start();
}

QList<GridColumn> Forms2010Window::formColumns(const QString& heading, bool corrected)
{
    // With the heading "Сведения СПВ-1" the year column is titled "Сведения СПВ-1|Год".
    const QString top = heading + u'|';
    QList<GridColumn> columns = {GridColumn::checkBoxColumn(u"check"_s, top + u' ', 22),
                                 {u"period"_s, top + u"Год"_s, 40},
                                 {u"kvartal"_s, top + u"Период"_s, 46}};
    // The corrected year and period go between the form's own period and its type; TfSpv passes
    // false and gets no such pair.
    if (corrected)
        columns << GridColumn(u"periodk"_s, top + u"Корр. год"_s, 40)
                << GridColumn(u"kvartalk"_s, top + u"Корр. Период"_s, 46);
    columns << GridColumn(u"tip_sved"_s, top + u"Тип сведений"_s, 56)
            << GridColumn(u"kateg"_s, top + u"Кате- гория"_s, 44)
            << GridColumn::numberColumn(u"dohod"_s, top + u"Доход"_s, 80, 2)
            << GridColumn::numberColumn(u"strah"_s, top + u"Взносы в ПФР|Страховые"_s, 70, 2)
            << GridColumn::numberColumn(u"nakop"_s, top + u"Взносы в ПФР|Накопительные"_s, 70, 2)
            << GridColumn(u"d_zapol"_s, top + u"Дата заполнения"_s, 70);
    return columns;
}

} // namespace vorn

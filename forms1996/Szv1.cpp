/*
 * Sets up the list window of the SZV-1 forms: its grid columns, its dataset and counter names, its
 * editor and its print template. The work itself is left to Forms1996Window, which receives all
 * this through its constructor and setFormEditor.
 */
#include "forms1996/Szv1.h"

#include "forms1996/Szv1_red.h"
#include "platform/ui/DataGrid.h"

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

QList<GridColumn> szv1Columns()
{
    // All the titles share this part before the bar; the check box column has just a space after
    // it.
    const QString top = u"Индивидуальные сведения СЗВ-1|"_s;
    return {GridColumn::checkBoxColumn(u"check"_s, top + u' ', 22),
            {u"period"_s, top + u"Период"_s, 44},
            {u"kvartal"_s, top + u"Квартал"_s, 46},
            {u"tip_sved"_s, top + u"Тип сведений"_s, 56},
            {u"kateg"_s, top + u"Кате- гория"_s, 44},
            GridColumn::numberColumn(u"dohod"_s, top + u"Доход"_s, 84, 2),
            GridColumn::numberColumn(u"strah"_s, top + u"Взносы работодателя"_s, 84, 2),
            GridColumn::numberColumn(u"strah2"_s, top + u"Взносы ЗЛ"_s, 74, 2),
            {u"d_zapol"_s, top + u"Дата заполнения"_s, 70}};
}

} // namespace

// The base is constructed before the members, so formsTable can already be taken over as Dbf_Szv1.
TfSzv1::TfSzv1(QWidget* parent)
    : Forms1996Window(parent, {.windowName = u"fSzv1"_s, .title = u"Индивидуальные сведения СЗВ-1"_s,
                               .kind = u"szv1"_s, .formsDataset = u"Dbf_Szv1"_s, .counter = u"num_Szv1"_s,
                               .formName = u"СЗВ-1"_s, .yearGroup = 1, .formColumns = szv1Columns()})
    , Dbf_Szv1(formsTable)
{
    setFormEditor<TfSzv1_red>();
}

void TfSzv1::printCurrentForm()
{
    printForm(u"szv-1.fr3"_s, true);
}

/*
 * Sets up the list window of the SZV-3 forms: its columns, dataset and counter names, year group,
 * editor and printing. Forms1996Window does the work with these settings.
 */
#include "forms1996/Szv3.h"

#include "forms1996/FormMemos2002.h"
#include "forms1996/Szv3_red.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

QList<GridColumn> szv3Columns()
{
    // The shared first part of the column titles, up to the bar.
    const QString top = u"Индивидуальные сведения СЗВ-3|"_s;
    return {GridColumn::checkBoxColumn(u"check"_s, top + u' ', 22),
            {u"period"_s, top + u"Период"_s, 44},
            {u"kvartal"_s, top + u"Квартал"_s, 46},
            {u"tip_sved"_s, top + u"Тип сведений"_s, 56},
            {u"kateg"_s, top + u"Кате- гория"_s, 44},
            {u"doptarif"_s, top + u"Доп. тариф"_s, 44},
            GridColumn::numberColumn(u"dohod"_s, top + u"Доход"_s, 90, 2),
            GridColumn::numberColumn(u"strah"_s, top + u"Взносы"_s, 90, 2),
            {u"d_zapol"_s, top + u"Дата заполнения"_s, 70}};
}

} // namespace

// Dbf_Szv3 is the base's formsTable under another name, available here because the base is
// constructed first.
TfSzv3::TfSzv3(QWidget* parent)
    : Forms1996Window(parent, {.windowName = u"fSzv3"_s, .title = u"Индивидуальные сведения СЗВ-3"_s,
                               .kind = u"szv3"_s, .formsDataset = u"Dbf_Szv3"_s, .counter = u"num_Szv3"_s,
                               .formName = u"СЗВ-3"_s, .yearGroup = 2, .formColumns = szv3Columns()})
    , Dbf_Szv3(formsTable)
{
    setFormEditor<TfSzv3_red>();
}

void TfSzv3::printCurrentForm()
{
    // The template file and the memos are chosen by the same Form2002Template value and must stay
    // matched. The callback fills the report with memos that depend on both the program's and the
    // database's settings.
    printForm(templateFile(Form2002Template::Szv3), true, [](Report& report) {
        addForm2002Memos(report, Form2002Template::Szv3, programContext().programIni(),
                         programContext().databaseIni());
    });
}

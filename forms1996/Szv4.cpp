#include "forms1996/Szv4.h"

#include "forms1996/FormMemos2002.h"
#include "forms1996/Szv4_red.h"
#include "platform/report/Report.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

QList<GridColumn> szv4Columns()
{
    const QString top = u"Индивидуальные сведения СЗВ-4|"_s;
    return {GridColumn::checkBoxColumn(u"check"_s, top + u' ', 22),
            {u"period"_s, top + u"Период"_s, 44},
            {u"tip_sved"_s, top + u"Тип сведений"_s, 56},
            {u"vid_kor"_s, top + u"Вид кор."_s, 44},
            {u"kateg"_s, top + u"Кате- гория"_s, 44},
            {u"doptarif"_s, top + u"Доп. тариф"_s, 44},
            GridColumn::numberColumn(u"dohod"_s, top + u"Доход"_s, 80, 2),
            GridColumn::numberColumn(u"strah"_s, top + u"Взносы в ПФР|Страховые"_s, 70, 2),
            GridColumn::numberColumn(u"nakop"_s, top + u"Взносы в ПФР|Накопительные"_s, 70, 2),
            GridColumn::numberColumn(u"dop"_s, top + u"Взносы в ПФР|По доп.тарифу"_s, 70, 2),
            {u"d_zapol"_s, top + u"Дата заполнения"_s, 70}};
}

} // namespace

TfSzv4::TfSzv4(QWidget* parent)
    : Forms1996Window(parent, {.windowName = u"fSzv4"_s, .title = u"Индивидуальные сведения СЗВ-4"_s,
                               .kind = u"szv4"_s, .formsDataset = u"Dbf_Szv4"_s, .counter = u"num_szv4"_s,
                               .formName = u"СЗВ-4"_s, .yearGroup = 3, .formColumns = szv4Columns()})
    , Dbf_Szv4(formsTable)
{
    setFormEditor<TfSzv4_red>();
}

void TfSzv4::printCurrentForm()
{
    const auto form = Dbf_Szv4->asInteger(u"tip_szv"_s) == 1 ? Form2002Template::Szv41 : Form2002Template::Szv42;
    const QString year = Dbf_Szv4->asString(u"period"_s);
    printForm(templateFile(form), form == Form2002Template::Szv41, [&](Report& report) {
        addForm2002Memos(report, form, programContext().programIni(), programContext().databaseIni());
        report.addMemoLine(u"memo13"_s, year);
    });
}

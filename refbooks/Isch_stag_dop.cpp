#include "refbooks/Isch_stag_dop.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfIsch_stag_dop::TfIsch_stag_dop(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfIsch_stag_dop::description()
{
    static const vorn::BookDescription book = vorn::describe(vorn::DatedCodeBook{
        .objectName = u"fIsch_stag_dop"_s,
        .table = u"its_ds.dbf"_s,
        .title = u"Справочник исчисляемый стаж (доп.сведения)"_s,
        .nameLength = 110,
        .codeMessage = u"Код условия труда\rдолжен быть заполнен."_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить условие труда?"_s,
        .target = u"Combo_its_ds"_s,
    });
    return book;
}

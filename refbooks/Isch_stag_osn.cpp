#include "refbooks/Isch_stag_osn.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfIsch_stag_osn::TfIsch_stag_osn(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfIsch_stag_osn::description()
{
    static const vorn::BookDescription book = vorn::describe(vorn::DatedCodeBook{
        .objectName = u"fIsch_stag_osn"_s,
        .table = u"its_osn.dbf"_s,
        .title = u"Справочник исчисляемый стаж (основание)"_s,
        .nameLength = 110,
        .codeMessage = u"Код условия труда\rдолжен быть заполнен."_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить условие труда?"_s,
        .target = u"Combo_its_osn"_s,
    });
    return book;
}

/*
 * Describes the us_tr.dbf book as data for BookWindow, with vorn::describe() turning the short
 * form into a full BookDescription.
 */
#include "refbooks/Us_tr.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfUs_tr::TfUs_tr(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfUs_tr::description()
{
    // Made once, on the first call; later windows share the same object, so it must stay constant.
    static const vorn::BookDescription book = vorn::describe(vorn::DatedCodeBook{
        .objectName = u"fUs_tr"_s,
        .table = u"us_tr.dbf"_s,
        .title = u"Справочник особых условий труда"_s,
        .nameLength = 150,
        .codeMessage = u"Код условия труда\rдолжен быть заполнен."_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить условие труда?"_s,
        .target = u"Combo_Us_tr"_s,
        .handler = u"Combo_Us_trChange"_s,
    });
    return book;
}

/*
 * Describes the v_let.dbf book for BookWindow through vorn::describe(), with units switched on
 * besides the usual code and name settings.
 */
#include "refbooks/V_let.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfV_let::TfV_let(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfV_let::description()
{
    // A local static: the constructor passes on a reference, which must not point to a temporary.
    static const vorn::BookDescription book = vorn::describe(vorn::DatedCodeBook{
        .objectName = u"fV_let"_s,
        .table = u"v_let.dbf"_s,
        .title = u"Справочник выслуги лет"_s,
        .nameLength = 255,
        .codeMessage = u"Код выслуги лет\rдолжен быть заполнен."_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить выслугу лет?"_s,
        .target = u"Combo_v_let"_s,
        .handler = u"Combo_v_letChange"_s,
        .units = true,
    });
    return book;
}

/*
 * Describes the ter_us.dbf book as data and hands that to BookWindow, which the constructor does
 * nothing more to set up.
 */
#include "refbooks/Ter_us.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfTer_us::TfTer_us(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfTer_us::description()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const vorn::BookDescription book = vorn::describe(vorn::DatedCodeBook{
        .objectName = u"fTer_us"_s,
        .table = u"ter_us.dbf"_s,
        .title = u"Справочник территориальных условий"_s,
        .nameLength = 110,
        .codeMessage = u"Код территориального условия\rдолжен быть заполнен."_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить Территориальное условие?"_s,
        .target = u"Combo_Ter_us"_s,
        .handler = u"Combo_Ter_usChange"_s,
    });
    return book;
}

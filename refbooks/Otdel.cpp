/*
 * Configures a BookWindow over otdel.dbf from the NameBook layout and, besides its texts, gives
 * new rows a starting value for check.
 */
#include "refbooks/Otdel.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfOtdel::TfOtdel(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfOtdel::description()
{
    // Made on the first call, then reused.
    static const vorn::BookDescription book = vorn::describe(vorn::NameBook{
        .objectName = u"fOtdel"_s,
        .table = u"otdel.dbf"_s,
        .title = u"Справочник отделов"_s,
        .heading = u"Введите отдел"_s,
        .column = u"Название отдела"_s,
        .nameLength = 50,
        .target = u"Combo_otdel"_s,
        .newRowValues = {{u"check"_s, false}},
    });
    return book;
}

/*
 * Configures a BookWindow over pfr.dbf through the NameBook layout, whose values are all that sets
 * this book apart.
 */
#include "refbooks/Pfr.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfPfr::TfPfr(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfPfr::description()
{
    // Shared by every instance and never rebuilt.
    static const vorn::BookDescription book = vorn::describe(vorn::NameBook{
        .objectName = u"fPfr"_s,
        .table = u"pfr.dbf"_s,
        .title = u"Справочник Управлений ПФР"_s,
        .heading = u"Введите Управление ПФР"_s,
        .column = u"Наименование Управлений ПФР"_s,
        .nameLength = 50,
        .target = u"Combo_pfr"_s,
    });
    return book;
}

#include "refbooks/Dolgn.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfDolgn::TfDolgn(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfDolgn::description()
{
    static const vorn::BookDescription book = vorn::describe(vorn::NameBook{
        .objectName = u"fDolgn"_s,
        .table = u"dolgn.dbf"_s,
        .title = u"Справочник должностей"_s,
        .heading = u"Введите должность"_s,
        .column = u"Название должности"_s,
        .nameLength = 100,
        .target = u"Combo_Dolgn"_s,
    });
    return book;
}

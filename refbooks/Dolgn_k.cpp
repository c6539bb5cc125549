#include "refbooks/Dolgn_k.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfDolgn_k::TfDolgn_k(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfDolgn_k::description()
{
    static const vorn::BookDescription book = vorn::describe(vorn::NameBook{
        .objectName = u"fDolgn_k"_s,
        .table = u"dolgn_k.dbf"_s,
        .title = u"Справочник должностей для СЗВ-К"_s,
        .heading = u"Введите должность"_s,
        .column = u"Название должности"_s,
        .nameLength = 50,
        .target = u"Combo_Dolgn"_s,
    });
    return book;
}

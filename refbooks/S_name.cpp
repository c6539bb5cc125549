/*
 * Sets up the book of first names: the constructor hands BookWindow a description made by
 * describe() from the dictionary settings below.
 */
#include "refbooks/S_name.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfS_name::TfS_name(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfS_name::description()
{
    // Built on the first call; later calls return the same object.
    static const vorn::BookDescription book = vorn::describe(vorn::NameDictionary{
        .objectName = u"fS_name"_s,
        .table = u"s_name.dbf"_s,
        .title = u"Справочник имен"_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить имя?"_s,
        .target = u"Edit_nam"_s,
    });
    return book;
}

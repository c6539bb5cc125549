/*
 * Sets up the book of patronymics: the constructor hands BookWindow the description that
 * describe() makes from a few dictionary settings.
 */
#include "refbooks/S_father.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfS_father::TfS_father(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfS_father::description()
{
    // Built on the first call; later calls return the same object.
    static const vorn::BookDescription book = vorn::describe(vorn::NameDictionary{
        .objectName = u"fS_father"_s,
        .table = u"s_father.dbf"_s,
        .title = u"Справочник отчеств"_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить отчество?"_s,
        .target = u"Edit_fat"_s,
    });
    return book;
}

/*
 * Sets up the dictionary over m_rayon.dbf by passing its own values through vorn::describe to
 * BookWindow, with no further behaviour added.
 */
#include "refbooks/M_rayon.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfM_rayon::TfM_rayon(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfM_rayon::description()
{
    // Later calls return this same object.
    static const vorn::BookDescription book = vorn::describe(vorn::NameDictionary{
        .objectName = u"fM_rayon"_s,
        .table = u"m_rayon.dbf"_s,
        .title = u"Справочник районов места рождения"_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить район?"_s,
        .target = u"RzEdit2_m"_s,
    });
    return book;
}

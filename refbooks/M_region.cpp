/*
 * Turns the values particular to m_region.dbf into a book description with vorn::describe and
 * hands it to the BookWindow base.
 */
#include "refbooks/M_region.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfM_region::TfM_region(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfM_region::description()
{
    // One description serves every window of this class.
    static const vorn::BookDescription book = vorn::describe(vorn::NameDictionary{
        .objectName = u"fM_region"_s,
        .table = u"m_region.dbf"_s,
        .title = u"Справочник регионов места рождения"_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить регион?"_s,
        .target = u"RzEdit3_m"_s,
    });
    return book;
}

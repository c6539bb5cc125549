/*
 * Supplies the name dictionary over m_punkt.dbf with its own texts and target field, and leaves
 * the rest to vorn::describe and BookWindow.
 */
#include "refbooks/M_punkt.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfM_punkt::TfM_punkt(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfM_punkt::description()
{
    // Built once, on the first call.
    static const vorn::BookDescription book = vorn::describe(vorn::NameDictionary{
        .objectName = u"fM_punkt"_s,
        .table = u"m_punkt.dbf"_s,
        .title = u"Справочник населенных пунктов места рождения"_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить населенный пункт?"_s,
        .target = u"RzEdit1_m"_s,
    });
    return book;
}

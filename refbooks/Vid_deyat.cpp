/*
 * Describes the vid_deyat.dbf book for BookWindow through vorn::describe(), naming a target
 * control but no handler for it.
 */
#include "refbooks/Vid_deyat.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfVid_deyat::TfVid_deyat(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfVid_deyat::description()
{
    // Initialised once, on the first call, and shared by every later window through the returned
    // reference.
    static const vorn::BookDescription book = vorn::describe(vorn::DatedCodeBook{
        .objectName = u"fVid_deyat"_s,
        .table = u"vid_deyat.dbf"_s,
        .title = u"Справочник видов трудовой деятельности"_s,
        .nameLength = 200,
        .codeMessage = u"Код вида деятельности\rдолжен быть заполнен."_s,
        .deleteQuestion = u"Вы действительно хотите\rудалить вид деятельности?"_s,
        .target = u"Combo_Vid_deyat"_s,
    });
    return book;
}

/*
 * Configures a BookWindow over organiz.dbf using the NameBook layout, which takes a heading, a
 * column title and a name length of 50.
 */
#include "refbooks/Organiz.h"

#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

TfOrganiz::TfOrganiz(QWidget* parent)
    : BookWindow(parent, description())
{
}

const vorn::BookDescription& TfOrganiz::description()
{
    // Created once and returned by reference.
    static const vorn::BookDescription book = vorn::describe(vorn::NameBook{
        .objectName = u"fOrganiz"_s,
        .table = u"organiz.dbf"_s,
        .title = u"Справочник организаций для СЗВ-К"_s,
        .heading = u"Введите организацию"_s,
        .column = u"Название организации"_s,
        .nameLength = 50,
        .target = u"Combo_Organiz"_s,
    });
    return book;
}

/*
 * Describes the udl.dbf book for BookWindow, writing out the whole BookDescription field by field
 * instead of deriving it with vorn::describe().
 */
#include "refbooks/Udl.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;

TfUdl::TfUdl(QWidget* parent)
    : BookWindow(parent, description())
{
}

// The description is a local static, built once, so the reference outlives each window. Rows are
// keyed by kod, while the user sees, sorts by and picks kod_pfr. Only the code is upper-cased and
// has a message for being empty.
const BookDescription& TfUdl::description()
{
    // The names keep the letter case they are typed in.
    static const BookDescription book{
        .objectName = u"fUdl"_s,
        .table = u"udl.dbf"_s,
        .orderTag = u"kod_pfr"_s,
        .title = u"Справочник удостоверений личности"_s,
        .heading = u"Введите данные"_s,
        .columns = {{u"kod_pfr"_s, u"Код"_s, 130}, {u"name"_s, u"Наименование"_s, 490}},
        .inputs = {{.control = u"RzEdit1"_s, .caption = u"Код:"_s, .field = u"kod_pfr"_s, .maxLength = 14,
                    .upperCase = true,
                    .emptyMessage = u"Код удостоверения личности\rдолжен быть заполнен."_s},
                   {.control = u"RzEdit2"_s, .caption = u"Наименование:"_s, .field = u"name"_s, .maxLength = 80}},
        .rowKey = u"kod"_s,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить удостоверение личности?"_s,
        .picks = {{u"kod_pfr"_s, u"Combo_udl"_s, u"Combo_udlChange"_s}},
        .rowColour = {},
    };
    return book;
}

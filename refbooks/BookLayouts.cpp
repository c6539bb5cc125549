/*
 * Builds the descriptions of three kinds of reference book window as plain data: table, order,
 * columns, inputs, messages and picks. The overload is chosen by the type of book passed, which
 * supplies what differs between books of one kind, while the shared wording and field names are
 * fixed here. Nothing is opened or checked at this point, so a wrong field name or tag would not
 * show up in these functions.
 */
#include "refbooks/BookLayouts.h"

using namespace Qt::StringLiterals;

namespace vorn {

// A book whose rows are known by name: one field serves as the order, the single column, the
// single input and the picked value. Values a new row needs beyond the name come from
// book.newRowValues.
BookDescription describe(const NameBook& book)
{
    // Designated initialisers must stay in the order in which BookDescription declares its
    // members, or this does not compile.
    return {
        .objectName = book.objectName,
        .table = book.table,
        .orderTag = u"name"_s,
        .title = book.title,
        .heading = book.heading,
        .columns = {{u"name"_s, book.column, 620}},
        .inputs = {{.control = u"RzEdit1"_s, .caption = u"Наименование:"_s, .field = u"name"_s,
                    .maxLength = book.nameLength, .upperCase = true,
                    .emptyMessage = u"Наименование отдела\rдолжно быть заполнено."_s}},
        .rowKey = u"kod"_s,
        .newRowValues = book.newRowValues,
        .search = {},
        .unique = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить отдел?"_s,
        .picks = {{u"name"_s, book.target}},
        .rowColour = {},
    };
}

// A book of codes with a period of validity. The code and the start date have a message for being
// empty; the name and the end date have none. The pick carries the code, not the name, together
// with the book's own handler.
BookDescription describe(const DatedCodeBook& book)
{
    // Kept in a variable rather than returned at once, because a book with units gets one more
    // input below.
    BookDescription described{
        .objectName = book.objectName,
        .table = book.table,
        .orderTag = u"kod_pfr"_s,
        .title = book.title,
        .heading = u"Введите данные"_s,
        .columns = {{u"kod_pfr"_s, u"Код"_s, 90},
                    {u"name"_s, u"Наименование"_s, 380},
                    {u"d_beg"_s, u"Срок действия|С"_s, 84},
                    {u"d_end"_s, u"Срок действия|По"_s, 84}},
        .inputs = {{.control = u"RzEdit1"_s, .caption = u"Код:"_s, .field = u"kod_pfr"_s, .maxLength = 10,
                    .upperCase = true, .emptyMessage = book.codeMessage},
                   {.control = u"RzEdit2"_s, .caption = u"Наименование:"_s, .field = u"name"_s,
                    .maxLength = book.nameLength},
                   {.kind = BookInput::Kind::Date, .control = u"DBDateTimeEditEh1"_s,
                    .caption = u"Дата начала действия:"_s, .field = u"d_beg"_s,
                    .emptyMessage = u"Дата начала действия\rдолжна быть заполнена."_s},
                   {.kind = BookInput::Kind::Date, .control = u"DBDateTimeEditEh2"_s,
                    .caption = u"Дата окончания действия:"_s, .field = u"d_end"_s}},
        .rowKey = u"kod"_s,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = book.deleteQuestion,
        .picks = {{u"kod_pfr"_s, book.target, book.handler}},
        .rowColour = {},
    };
    // The unit becomes the fifth input, after the end date, and has no column in the list. Each
    // choice pairs a caption with a short word: "Часы, минуты" goes with "ч-м". Rows already
    // stored hold these words, so changing one would part them from their caption.
    if (book.units)
        described.inputs.append({.kind = BookInput::Kind::Choice, .control = u"RzComboBox1"_s,
                                 .caption = u"Единица измерения:"_s, .field = u"ei"_s,
                                 .choices = {{u"Месяцы, дни"_s, u"м-д"_s},
                                             {u"Часы, минуты"_s, u"ч-м"_s},
                                             {u"Ставка"_s, u"ст"_s},
                                             {u"Часы, ставка"_s, u"ч-с"_s},
                                             {u"Количество"_s, u"кол"_s}},
                                 .emptyMessage = u"Единица измерения\rдолжна быть заполнена."_s});
    return described;
}

// A book that is just a list of names, with no row key. The name therefore has to tell rows apart,
// which is why this kind alone fills in the unique rule.
BookDescription describe(const NameDictionary& book)
{
    // The search takes 40 characters in upper case, the same as the name input, so a name can be
    // typed in full in the form in which it was entered. Change both limits together. The name
    // input is RzEdit2 here but RzEdit1 in a NameBook, which matters to code that finds controls
    // by name.
    return {
        .objectName = book.objectName,
        .table = book.table,
        .orderTag = u"name"_s,
        .title = book.title,
        .heading = u"Введите данные"_s,
        .columns = {{u"name"_s, u"Наименование"_s, 620}},
        .inputs = {{.control = u"RzEdit2"_s, .caption = u"Наименование:"_s, .field = u"name"_s, .maxLength = 40,
                    .upperCase = true,
                    .emptyMessage = u"Наименование населенного пункта\rдолжен быть заполнено."_s}},
        .rowKey = {},
        .newRowValues = {},
        .search = {.caption = u"Поиск по наименованию:"_s, .maxLength = 40, .upperCase = true, .takesFocus = true},
        .unique = {.field = u"name"_s, .message = u"Введенное Вами наименование\rуже присутствует в справочнике."_s},
        .deleteQuestion = book.deleteQuestion,
        .picks = {{u"name"_s, book.target}},
        .rowColour = {},
    };
}

} // namespace vorn

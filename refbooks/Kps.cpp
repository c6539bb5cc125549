/*
 * Describes the table of harmful professions to BookWindow, which runs the window from that
 * description; only the row colouring is code of its own.
 */
#include "refbooks/Kps.h"

#include <QColor>

using namespace Qt::StringLiterals;
using vorn::BookDescription;

TfKps::TfKps(QWidget* parent)
    : BookWindow(parent, description())
{
}

const BookDescription& TfKps::description()
{
    static const BookDescription book{
        .objectName = u"fKps"_s,
        .table = u"kps.dbf"_s,
        .orderTag = u"kod"_s,
        .title = u"Справочник вредных профессий"_s,
        .heading = {},
        .columns = {{u"cod"_s, u"Код"_s, 110}, {u"name"_s, u"Наименование"_s, 560}},
        .inputs = {},
        .rowKey = {},
        .newRowValues = {},
        .search = {.caption = u"Поиск по коду:"_s, .maxLength = 14},
        .unique = {},
        .deleteQuestion = {},
        .picks = {{u"cod"_s, u"Edit_kps"_s}, {u"name"_s, u"Combo_dolgn"_s}},
        .rowColour = [](const vorn::Dataset& row) {
            // Light blue needs both gl equal to 0 and an empty p. A row failing either test gets
            // an invalid QColor, which names no colour.
            return row.asInteger(u"gl"_s) == 0 && row.asString(u"p"_s).isEmpty() ? QColor(166, 202, 240) : QColor();
        },
    };
    return book;
}

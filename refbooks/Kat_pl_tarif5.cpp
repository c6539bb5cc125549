#include "refbooks/Kat_pl_tarif5.h"

#include "refbooks/RateInputs.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;

TfKat_pl_tarif5::TfKat_pl_tarif5(QWidget* parent)
    : RatesWindow(parent, description(),
                  {.titlePrefix = u"Тарифы страховых взносов: "_s, .titleWithName = false, .presetYear = 2010,
                   .focusOnAdd = u"year"_s, .focusOnChange = u"year"_s, .focusOnRefusal = u"gr_vznos"_s})
{
}

const BookDescription& TfKat_pl_tarif5::description()
{
    static const BookDescription book{
        .objectName = u"fKat_pl_tarif5"_s,
        .table = u"maximum.dbf"_s,
        .orderTag = u"YEAR"_s,
        .title = u"Тарифы страховых взносов: "_s,
        .heading = u"Введите данные шкалы взносов"_s,
        .columns = vorn::columns2010(false),
        .inputs = vorn::inputs2010(false),
        .rowKey = u"kod_regr"_s,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить настройки шкалы?"_s,
        .picks = {},
        .rowColour = {},
        .pickButton = {},
    };
    return book;
}

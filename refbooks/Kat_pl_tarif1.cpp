/*
 * Sets up the yearly rates window of a payer category for 1996 to 2000, with one per cent for the
 * employer and one for the insured person. The description supplies columns and inputs, and
 * RatesWindow works with them.
 */
#include "refbooks/Kat_pl_tarif1.h"

#include "refbooks/RateInputs.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;

// The preset year, 1996, is the lower limit given to yearInput in description(), so keep the two
// in step if the period changes.
TfKat_pl_tarif1::TfKat_pl_tarif1(QWidget* parent)
    : RatesWindow(parent, description(),
                  {.titleWithName = true, .presetYear = 1996, .focusOnAdd = u"year"_s, .focusOnChange = u"year"_s,
                   .focusOnRefusal = u"year"_s})
{
}

const BookDescription& TfKat_pl_tarif1::description()
{
    static const BookDescription book = vorn::describe(vorn::RatesBook{
        .objectName = u"fKat_pl_tarif1"_s,
        .title = u"Тарифы страховых взносов:"_s,
        .heading = u"Введите данные"_s,
        .columns = {{u"year"_s, u"Год"_s, 60},
                    vorn::amountColumn(u"strah1"_s, u"Процент, уплачиваемый|Работодателем"_s, 200),
                    vorn::amountColumn(u"nakop1"_s, u"Процент, уплачиваемый|Застрахованным лицом"_s, 200)},
        .inputs = {vorn::yearInput(1996, 2000), vorn::percentInput(u"strah1"_s, u"Процент работодателя:"_s),
                   vorn::percentInput(u"nakop1"_s, u"Процент застрахованного лица:"_s)},
        .deleteQuestion = u"Вы действительно хотите\rудалить категорию?"_s,
    });
    return book;
}

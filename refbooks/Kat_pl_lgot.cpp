/*
 * Sets up the window in which one benefit sum is kept per payer category, in lgot.dbf. The
 * constructor hands the book's description and the focus rules to RatesWindow, which does the
 * rest.
 */
#include "refbooks/Kat_pl_lgot.h"

#include "refbooks/RateInputs.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;
using vorn::BookInput;

// The year is preset to 2001 and its input is read-only, so the focus goes to the sum in all three
// cases.
TfKat_pl_lgot::TfKat_pl_lgot(QWidget* parent)
    : RatesWindow(parent, description(),
                  {.titleWithName = true, .presetYear = 2001, .focusOnAdd = u"sum"_s, .focusOnChange = u"sum"_s,
                   .focusOnRefusal = u"sum"_s})
{
}

const BookDescription& TfKat_pl_lgot::description()
{
    // Built once, on the first call, and shared by later windows.
    static const BookDescription book = vorn::describe(vorn::RatesBook{
        .objectName = u"fKat_pl_lgot"_s,
        .table = u"lgot.dbf"_s,
        .title = u"Тарифы страховых взносов:"_s,
        .heading = u"Введите данные"_s,
        .columns = {{u"year"_s, u"Год"_s, 60}, vorn::amountColumn(u"sum"_s, u"Сумма налоговой льготы"_s, 200)},
        .inputs = {{.kind = BookInput::Kind::Number, .control = u"RzSpinEdit1"_s, .caption = u"Год:"_s,
                    .field = u"year"_s, .readOnly = true},
                   vorn::sumInput(u"sum"_s, u"Сумма налоговй льготы:"_s)},
        .rowKey = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить льготу?"_s,
    });
    return book;
}

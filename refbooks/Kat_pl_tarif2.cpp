/*
 * Sets up a window with two linked parts: a single per cent for each year and the regressive scale
 * bands that belong to it. One class serves two kinds of category, so the limits of the year are
 * not fixed in the description but set in formShow() from Category.group, which must be filled in
 * before the window is shown.
 */
#include "refbooks/Kat_pl_tarif2.h"

#include "platform/ui/Edits.h"
#include "refbooks/RateInputs.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;
using vorn::BookInput;

namespace {

// The category book's group of 2002–2009, whose additional tariffs come here.
constexpr int kAdditionalTariffs = 2;

// The common first part of the scale headings; with a column's own part it gives, for example,
// "Регрессивная шкала|Нижняя граница".
const QString kScale = u"Регрессивная шкала|"_s;

} // namespace

// In the scale strah1 is the insurance sum and strah1_p its per cent, while in the yearly rows of
// description() strah1 is itself the per cent.
TfKat_pl_tarif2::TfKat_pl_tarif2(QWidget* parent)
    : ScaleRatesWindow(parent, description(),
                       {.titleWithName = true, .presetYear = 0,
                        .focusOnAdd = u"strah1"_s, .focusOnChange = u"strah1"_s, .focusOnRefusal = u"strah1"_s},
                       {vorn::amountColumn(u"n_gr"_s, kScale + u"Нижняя граница"_s, 140),
                        vorn::amountColumn(u"v_gr"_s, kScale + u"Верхняя граница"_s, 140),
                        vorn::amountColumn(u"strah1"_s, kScale + u"Страх. часть"_s, 140),
                        vorn::amountColumn(u"strah1_p"_s, kScale + u"Процент страх."_s, 120)},
                       {vorn::bandInput(u"n_gr"_s, u"Нижняя граница:"_s, 0),
                        vorn::bandInput(u"v_gr"_s, u"Верхняя граница:"_s),
                        vorn::bandInput(u"strah1"_s, u"Страховая часть:"_s),
                        vorn::percentInput(u"strah1_p"_s, u"Процент страховой:"_s)})
{
}

const BookDescription& TfKat_pl_tarif2::description()
{
    static const BookDescription book = vorn::describe(vorn::RatesBook{
        .objectName = u"fKat_pl_tarif2"_s,
        .title = u"Тарифы страховых взносов: "_s,
        .heading = u"Введите данные максимальной шкалы"_s,
        .columns = {{u"year"_s, u"Максимальная шкала|Год"_s, 100},
                    vorn::amountColumn(u"strah1"_s, u"Максимальная шкала|Процент"_s, 200)},
        .inputs = {{.kind = BookInput::Kind::Number, .control = u"RzSpinEdit1"_s, .caption = u"Год:"_s,
                    .field = u"year"_s, .keptOnAdding = true},
                   vorn::percentInput(u"strah1"_s, u"Процент:"_s)},
    });
    return book;
}

// The year of 2001 is fixed; those of the additional tariffs start at 2002 and may be typed.
void TfKat_pl_tarif2::formShow()
{
    // The result is used unchecked, so the year must stay a Number input in description().
    auto* year = qobject_cast<vorn::NumberEdit*>(input(u"year"_s));
    const bool additional = Category.group == kAdditionalTariffs;
    // The range is set before the value, so that 2001 or 2002 already lies within the limits in
    // force.
    year->setRange(additional ? 2002 : 2001, additional ? 2020 : 2001);
    year->setValue(additional ? 2002 : 2001);
    year->setReadOnly(!additional);
    rules().focusOnAdd = additional ? u"year"_s : u"strah1"_s;
    // Runs last, so that the base class starts with the year and the focus rule already fitted to
    // this category.
    ScaleRatesWindow::formShow();
}

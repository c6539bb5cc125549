/*
 * Builds the yearly rates and the regressive scale for three birth groups. Four helpers generate
 * the columns and inputs in loops over the group number, which is both the suffix of the field
 * names and, less one, the index into birthGroups2002(). The yearly lists go into the description,
 * the scale lists straight to ScaleRatesWindow.
 */
#include "refbooks/Kat_pl_tarif3.h"

#include "refbooks/RateInputs.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;
using vorn::BookInput;
using vorn::GridColumn;

namespace {

// Gives seven columns: the year and two for each birth group, strah1 and nakop1 up to strah3 and
// nakop3.
QList<GridColumn> yearColumns()
{
    QList<GridColumn> columns{{u"year"_s, u"Год"_s, 50}};
    for (int n = 1; n <= 3; ++n) {
        // The list of birth groups counts from 0 and the fields from 1, hence n - 1; the list must
        // hold at least three names.
        const QString band = u"Максимальная шкала|"_s + vorn::birthGroups2002().at(n - 1) + u'|';
        columns << vorn::amountColumn(u"strah%1"_s.arg(n), band + u"Страховая"_s, 95)
                << vorn::amountColumn(u"nakop%1"_s.arg(n), band + u"Накопительная"_s, 95);
    }
    return columns;
}

QList<BookInput> yearInputs()
{
    QList<BookInput> inputs{vorn::yearInput(2002, 2009)};
    for (int n = 1; n <= 3; ++n) {
        const QString section = vorn::birthGroups2002().at(n - 1);
        // Each line ties a rate to its fixed sum, such as strah2 to s_strah2. Only the first line
        // of a group is given the section name, the second follows under it.
        inputs << vorn::partLine(u"Страховая:"_s, u"strah%1"_s.arg(n), u"s_strah%1"_s.arg(n), section)
               << vorn::partLine(u"Накопительная:"_s, u"nakop%1"_s.arg(n), u"s_nakop%1"_s.arg(n));
    }
    return inputs;
}

// Gives fourteen columns: the two bounds of the band, then a sum and a per cent for both parts of
// each birth group. For n = 2 the fields are strah2, strah2_p, nakop2 and nakop2_p.
QList<GridColumn> scaleColumns()
{
    QList<GridColumn> columns{vorn::amountColumn(u"n_gr"_s, u"Регрессивная шкала|Нижняя граница"_s, 110),
                              vorn::amountColumn(u"v_gr"_s, u"Регрессивная шкала|Верхняя граница"_s, 110)};
    for (int n = 1; n <= 3; ++n) {
        const QString band = vorn::birthGroups2002().at(n - 1) + u'|';
        columns << vorn::amountColumn(u"strah%1"_s.arg(n), band + u"Страх. часть"_s)
                << vorn::amountColumn(u"strah%1_p"_s.arg(n), band + u"Процент страх."_s)
                << vorn::amountColumn(u"nakop%1"_s.arg(n), band + u"Накоп. часть"_s)
                << vorn::amountColumn(u"nakop%1_p"_s.arg(n), band + u"Процент накоп."_s);
    }
    return columns;
}

// Follows the field order of scaleColumns(), so a field added to one belongs in the other as well.
QList<BookInput> scaleInputs()
{
    QList<BookInput> inputs{vorn::bandInput(u"n_gr"_s, u"Нижняя граница:"_s, 0),
                            vorn::bandInput(u"v_gr"_s, u"Верхняя граница:"_s)};
    for (int n = 1; n <= 3; ++n) {
        BookInput insurance = vorn::bandInput(u"strah%1"_s.arg(n), u"Страховая часть:"_s);
        insurance.section = vorn::birthGroups2002().at(n - 1);
        BookInput insurancePercent = vorn::percentInput(u"strah%1_p"_s.arg(n), u"Процент страховой:"_s);
        // Puts the per cent on the line of the sum before it, so the two must stay neighbours in
        // the list.
        insurancePercent.joinsLine = true;
        BookInput accumulative = vorn::bandInput(u"nakop%1"_s.arg(n), u"Накопит. часть:"_s);
        BookInput accumulativePercent = vorn::percentInput(u"nakop%1_p"_s.arg(n), u"Процент накопит.:"_s);
        accumulativePercent.joinsLine = true;
        inputs << insurance << insurancePercent << accumulative << accumulativePercent;
    }
    return inputs;
}

} // namespace

TfKat_pl_tarif3::TfKat_pl_tarif3(QWidget* parent)
    : ScaleRatesWindow(parent, description(),
                       {.titleWithName = true, .presetYear = 2002,
                        .focusOnAdd = u"year"_s, .focusOnChange = u"year"_s, .focusOnRefusal = u"strah1"_s},
                       scaleColumns(), scaleInputs())
{
}

const BookDescription& TfKat_pl_tarif3::description()
{
    static const BookDescription book = vorn::describe(vorn::RatesBook{
        .objectName = u"fKat_pl_tarif3"_s,
        .title = u"Тарифы страховых взносов: "_s,
        .heading = u"Введите данные максимальной шкалы"_s,
        .columns = yearColumns(),
        .inputs = yearInputs(),
    });
    return book;
}

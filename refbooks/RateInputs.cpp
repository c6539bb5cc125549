/*
 * Builds the input and column descriptions from which the rate windows make their panels and
 * grids. Amount inputs go through numberInput(), which derives the control name from the field,
 * and partLine() pairs a per cent with its fixed sum. columns2010() and inputs2010() combine these
 * for the tables from 2010; both take the medicalFunds flag and must get the same value, so that
 * grid and panel agree.
 */
#include "refbooks/RateInputs.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Inputs are named after their fields; those of a scale band apart from those of the rates.
BookInput numberInput(const QString& control, const QString& field, const QString& caption, int decimals,
                      double maximum)
{
    // The field strah2 becomes the control Spin_strah2 among the rates and would become
    // Band_strah2 in a scale, so two panels of one window can use equal field names.
    return {.kind = BookInput::Kind::Number, .control = control + field, .caption = caption, .field = field,
            .decimals = decimals, .minimum = 0, .maximum = maximum};
}

} // namespace

const QStringList& birthGroups2002()
{
    static const QStringList groups = {u"М<=1952 и Ж<=1956"_s, u"1953<=М<=1966 и 1957<=Ж<=1966"_s, u"М и Ж>=1967"_s};
    return groups;
}

BookInput yearInput(int first, int last)
{
    // The control name is fixed here rather than built from the field; the rate windows find the
    // editor by its field year.
    return {.kind = BookInput::Kind::Number, .control = u"RzSpinEdit1"_s, .caption = u"Год:"_s, .field = u"year"_s,
            .minimum = double(first), .maximum = double(last), .stepOnly = true};
}

BookInput percentInput(const QString& field, const QString& caption)
{
    return numberInput(u"Spin_"_s, field, caption, 2, 100);
}

BookInput sumInput(const QString& field, const QString& caption)
{
    return numberInput(u"Spin_"_s, field, caption, 2, 999'999'999.99);
}

BookInput bandInput(const QString& field, const QString& caption, int decimals)
{
    // Whole amounts get a limit without .99, since rounding 999 999 999 999.99 to no decimals
    // would give a thirteenth digit.
    return numberInput(u"Band_"_s, field, caption, decimals, decimals == 0 ? 999'999'999'999.0 : 999'999'999'999.99);
}

QList<BookInput> partLine(const QString& line, const QString& percentField, const QString& sumField,
                          const QString& section)
{
    BookInput percent = percentInput(percentField, u"Процент:"_s);
    percent.section = section;
    percent.line = line;
    BookInput sum = sumInput(sumField, u"Сумма:"_s);
    // The sum joins the line that the per cent opens, so it has to follow it directly in the list.
    sum.joinsLine = true;
    return {percent, sum};
}

GridColumn amountColumn(const QString& field, const QString& title, int width)
{
    return GridColumn::numberColumn(field, title, width, 2);
}

QList<GridColumn> columns2010(bool medicalFunds)
{
    QList<GridColumn> columns{{u"year"_s, u"Год"_s, 50},
                              amountColumn(u"gr_vznos"_s, u"Максимальный размер базы"_s, 110),
                              amountColumn(u"min_trud"_s, u"Мин.оплата труда на начало года"_s, 110)};
    for (const auto& [n, band] : {std::pair{2, u"М и Ж<=1966|"_s}, std::pair{3, u"М и Ж>=1967|"_s}})
        columns << amountColumn(u"strah%1"_s.arg(n), band + u"Страховая"_s)
                << amountColumn(u"nakop%1"_s.arg(n), band + u"Накопительная"_s);
    if (medicalFunds)
        columns << amountColumn(u"strah1"_s, u"ФФОМС"_s, 60) << amountColumn(u"nakop1"_s, u"ТФОМС"_s, 60);
    return columns;
}

QList<BookInput> inputs2010(bool medicalFunds)
{
    QList<BookInput> inputs{yearInput(2010, 2020), sumInput(u"gr_vznos"_s, u"Максимальный размер базы:"_s),
                            sumInput(u"min_trud"_s, u"Миним.оплата труда на начало года:"_s)};
    // For n = 2 the lines edit strah2 with s_strah2 and nakop2 with s_nakop2. Only the first line
    // carries the birth group as its section.
    for (const auto& [n, band] : {std::pair{2, u"М и Ж<=1966"_s}, std::pair{3, u"М и Ж>=1967"_s}})
        inputs << partLine(u"Страховая:"_s, u"strah%1"_s.arg(n), u"s_strah%1"_s.arg(n), band)
               << partLine(u"Накопительная:"_s, u"nakop%1"_s.arg(n), u"s_nakop%1"_s.arg(n));
    if (medicalFunds)
        inputs << partLine(u"ФФОМС:"_s, u"strah1"_s, u"s_strah1"_s) << partLine(u"ТФОМС:"_s, u"nakop1"_s, u"s_nakop1"_s);
    return inputs;
}

} // namespace vorn

#include "calculations/Rsv2Sheet.h"

#include "platform/data/Dataset.h"
#include "platform/text/Numbers.h"

namespace vorn {
namespace {

constexpr qint64 kTop = 99999999999;
constexpr qint64 kBalanceBottom = -999999999;
constexpr qint64 kDerivedBottom = -9999999999;

QStringList cellsOf(const QList<int>& lines, const QList<int>& columns)
{
    QStringList cells;
    for (const int line : lines) {
        for (const int column : columns)
            cells << cellName(line, column);
    }
    return cells;
}

} // namespace

const QList<int> Rsv2Sheet::funds{3, 4, 5, 6};
const QStringList Rsv2Sheet::section1 = cellsOf({100, 110, 120, 140}, {3, 4, 5, 6});
const QStringList Rsv2Sheet::section3 = cellsOf({510, 520}, {3, 4});

Rsv2Sheet::Rsv2Sheet()
{
    for (const int line : {100, 110, 120, 140}) {
        for (const int column : funds) {
            Spec spec;
            spec.name = cellName(line, column);
            spec.maximum = kTop;
            spec.decimals = 2;
            spec.minimum = line == 100 ? kBalanceBottom : 0;
            spec.zeroWhenLeftEmpty = line == 100;
            addCell(spec);
        }
    }
    for (const int line : {130, 150}) {
        for (const int column : funds)
            addCell({cellName(line, column), Kind::Derived, kDerivedBottom, kTop, 2});
    }
    for (const QString& name : section3)
        addCell({name, Kind::Entered, kBalanceBottom, kTop, 0, true});
    for (const int column : {3, 4})
        addCell({cellName(530, column), Kind::Derived, kBalanceBottom, kTop});
    addSum(130, {100, 110, 120}, {}, funds);
    addSum(150, {130}, {140}, funds);
    addSum(530, {510}, {520}, {3, 4});
}

void Rsv2Sheet::loadCalculation(const Dataset& row)
{
    for (const QString& cell : section1)
        assignFraction(cell, row.asFloat(cell.toLower()));
    for (const QString& cell : section3)
        assign(cell, roundHalfEven(row.asFloat(cell.toLower())));
}

} // namespace vorn

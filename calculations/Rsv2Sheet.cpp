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
            addCell({.name = cellName(line, column),
                     .minimum = line == 100 ? kBalanceBottom : 0,
                     .maximum = kTop,
                     .decimals = 2,
                     .zeroWhenLeftEmpty = line == 100});
        }
    }
    for (const int line : {130, 150}) {
        for (const int column : funds)
            addCell({.name = cellName(line, column),
                     .kind = Kind::Derived,
                     .minimum = kDerivedBottom,
                     .maximum = kTop,
                     .decimals = 2});
    }
    for (const QString& name : section3)
        addCell({.name = name, .minimum = kBalanceBottom, .maximum = kTop, .zeroWhenLeftEmpty = true});
    for (const int column : {3, 4})
        addCell({.name = cellName(530, column), .kind = Kind::Derived, .minimum = kBalanceBottom, .maximum = kTop});
    addSum(130, {100, 110, 120}, {}, funds);
    addSum(150, {130}, {140}, funds);
    addSum(530, {510}, {520}, {3, 4});
}

void Rsv2Sheet::loadCalculation(const Dataset& row)
{
    for (const QString& cell : section1)
        assignFraction(cell, row.asFloat(cell.toLower()));
    for (const QString& cell : section3)
        assign(cell, wholeUnitsOf(row.asFloat(cell.toLower())));
}

} // namespace vorn

#include "calculations/Rv3Sheet.h"

#include "platform/data/Dataset.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

constexpr qint64 kTop = 99999999999;
constexpr qint64 kBalanceBottom = -999999999;
constexpr qint64 kDerivedBottom = -9999999999;

CellSheet::CellDescription entered(const QString& name, bool balance)
{
    return {.name = name,
            .minimum = balance ? kBalanceBottom : 0,
            .maximum = kTop,
            .zeroWhenLeftEmpty = balance};
}

CellSheet::CellDescription derived(int line)
{
    return {.name = cellName(line, 3),
            .kind = CellSheet::Kind::Derived,
            .minimum = line == 530 ? kBalanceBottom : kDerivedBottom,
            .maximum = kTop};
}

} // namespace

const QStringList Rv3Sheet::storedCells{u"S_100_3"_s, u"S_110_3"_s, u"S_111_3"_s, u"S_112_3"_s, u"S_113_3"_s,
                                        u"S_120_3"_s, u"S_140_3"_s, u"S_141_3"_s, u"S_142_3"_s, u"S_143_3"_s,
                                        u"S_200_3"_s, u"S_200_4"_s, u"S_200_5"_s, u"S_200_6"_s, u"S_510_3"_s,
                                        u"S_520_3"_s};

Rv3Sheet::Rv3Sheet()
{
    for (const QString& name : storedCells)
        addCell(entered(name, name == u"S_100_3"_s || name == u"S_510_3"_s || name == u"S_520_3"_s));
    for (const int line : {114, 130, 144, 150, 530})
        addCell(derived(line));
    const QList<int> column{3};
    addSum(114, {111, 112, 113}, {}, column);
    addSum(130, {100, 110, 120}, {}, column);
    addSum(144, {141, 142, 143}, {}, column);
    addSum(150, {130}, {140}, column);
    addSum(530, {510}, {520}, column);
}

void Rv3Sheet::loadCalculation(const Dataset& row)
{
    for (const QString& cell : storedCells)
        assign(cell, wholeUnitsOf(row.asFloat(cell.toLower())));
}

} // namespace vorn

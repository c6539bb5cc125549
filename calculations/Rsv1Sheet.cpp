#include "calculations/Rsv1Sheet.h"

#include "platform/data/Dataset.h"
#include "platform/text/Numbers.h"

#include <cmath>

namespace vorn {
namespace {

constexpr qint64 kTop = 99999999999;
constexpr qint64 kBalanceBottom = -999999999;  // entered balances and a few totals
constexpr qint64 kDerivedBottom = -9999999999;

const QList<int> kPeriods{3, 4, 5, 6};
const QList<int> kFunds{3, 4};

// Entered lines of the page sections, in the order the calculation's row stores them.
const QList<int> kSection1Entered{100, 120, 140, 141, 142, 143};
const QList<int> kSection3Entered{301, 302, 311, 312, 314, 315, 317, 318, 341, 342, 343, 344,
                                  351, 352, 361, 362, 364, 365, 391, 392, 393, 394};
const QList<int> kSection42Entered{421, 422, 424, 425, 427, 428};
const QList<int> kSection5Entered{510, 520};

bool isBalance(int line)
{
    return line == 100 || line == 510 || line == 520;
}

bool isShare(int line)
{
    return line == 423 || line == 426 || line == 429;
}

CellSheet::CellDescription descriptionOf(int line, int column, CellSheet::Kind kind)
{
    CellSheet::CellDescription description;
    description.name = cellName(line, column);
    description.kind = kind;
    description.maximum = kTop;
    if (kind == CellSheet::Kind::Entered) {
        description.minimum = isBalance(line) ? kBalanceBottom : 0;
        description.zeroWhenLeftEmpty = isBalance(line);
        // Clearing the wage fund of the second month shows 0 at once and clears its share.
        description.runsOnEmpty = line == 427 && column == 5;
    } else if (isShare(line)) {
        description.decimals = 5;
    } else {
        const bool payments = column == 3 && (line == 200 || line == 300 || line == 350);
        description.minimum = payments || line == 530 ? kBalanceBottom : kDerivedBottom;
    }
    return description;
}

double share(qint64 part, qint64 whole)
{
    const double percent = double(part) / double(whole) * 100;
    return double(roundHalfEven(percent * 1e5)) / 1e5;
}

} // namespace

const QList<int> Rsv1Sheet::tariffLines{201, 202, 211, 212, 214, 215, 217, 218, 241, 242, 243, 244};

int Rsv1Sheet::totalIndex(int line, int column)
{
    return int(tariffLines.indexOf(line)) * 4 + (column - 3);
}

Rsv1Sheet::Rsv1Sheet()
{
    const auto addLines = [this](const QList<int>& lines, Kind kind, const QList<int>& columns) {
        for (const int line : lines) {
            for (const int column : columns)
                addCell(descriptionOf(line, column, kind));
        }
    };
    addLines(kSection1Entered, Kind::Entered, kPeriods);
    addLines({110, 111, 112, 113, 114, 130, 144, 150}, Kind::Derived, kPeriods);
    addLines(tariffLines, Kind::Entered, kPeriods);
    addLines({200, 210, 216, 220, 221, 230}, Kind::Derived, kPeriods);
    addLines(kSection3Entered, Kind::Entered, kPeriods);
    addLines({300, 310, 316, 320, 321, 330, 350, 360, 363, 370, 371, 380}, Kind::Derived, kPeriods);
    addLines(kSection42Entered, Kind::Entered, kPeriods);
    addLines({423, 426, 429}, Kind::Derived, kPeriods);
    addLines(kSection5Entered, Kind::Entered, kFunds);
    addLines({530}, Kind::Derived, kFunds);

    // Rules in the order of the lines they set: a change recomputes its dependants upwards.
    addSum(114, {111, 112, 113}, {}, kPeriods);
    addSum(130, {100, 110, 120}, {}, kPeriods);
    addSum(144, {141, 142, 143}, {}, kPeriods);
    addSum(150, {130}, {140}, kPeriods);
    for (const int block : {200, 300}) {
        const auto l = [block](int offset) { return block + offset; };
        addSum(l(0), {l(1), l(2)}, {}, kPeriods);
        addSum(l(10), {l(11), l(12)}, {}, kPeriods);
        addSum(l(16), {l(17), l(18)}, {}, kPeriods);
        addSum(l(20), {l(1)}, {l(11), l(14), l(17)}, kPeriods);
        addSum(l(21), {l(2)}, {l(12), l(15), l(18)}, kPeriods);
        addSum(l(30), {l(0)}, {l(10), l(16)}, kPeriods);
    }
    addSum(350, {351, 352}, {}, kPeriods);
    addSum(360, {361, 362}, {}, kPeriods);
    addSum(363, {364, 365}, {}, kPeriods);
    addSum(370, {351}, {361, 364}, kPeriods);
    addSum(371, {352}, {362, 365}, kPeriods);
    addSum(380, {350}, {360, 363}, kPeriods);
    addRatio(423, 421, 422);
    addRatio(426, 424, 425);
    addRatio(429, 427, 428);
    addSum(530, {510}, {520}, kFunds);
    for (int fund = 0; fund < 4; ++fund) {
        addCrossSection(341 + fund, fund);
        addCrossSection(391 + fund, fund);
    }
}

// The share of part in whole, in per cent with five decimals; 0 whenever the whole is 0,
// which it was set to when the whole became 0, so a change of the part leaves it then.
void Rsv1Sheet::addRatio(int shareLine, int whole, int part)
{
    for (const int column : kPeriods) {
        const QString target = cellName(shareLine, column);
        const QString wholeCell = cellName(whole, column);
        const QString partCell = cellName(part, column);
        addRule(wholeCell, [=](CellSheet& sheet) {
            const qint64 w = sheet.value(wholeCell);
            sheet.assignFraction(target, w == 0 ? 0.0 : share(sheet.value(partCell), w));
        });
        addRule(partCell, [=](CellSheet& sheet) {
            const qint64 w = sheet.value(wholeCell);
            if (w != 0)
                sheet.assignFraction(target, share(sheet.value(partCell), w));
        });
    }
}

void Rsv1Sheet::addCrossSection(int line, int fund)
{
    for (const int period : kPeriods)
        addRule(cellName(line, period), [this, period, fund](CellSheet&) { applyCrossSection(period, fund); });
}

void Rsv1Sheet::applyCrossSection(int period, int fund)
{
    assign(cellName(110 + period - 3, 3 + fund), m_totals.at(std::size_t(totalIndex(241 + fund, period)))
                                                     + value(cellName(341 + fund, period))
                                                     + value(cellName(391 + fund, period)));
}

void Rsv1Sheet::setTariffTotals(const TariffTotals& totals)
{
    m_totals = totals;
    for (int fund = 0; fund < 4; ++fund) {
        for (const int period : kPeriods)
            applyCrossSection(period, fund);
    }
}

void Rsv1Sheet::loadCalculation(const Dataset& row)
{
    for (const QString& cell : storedCells())
        assign(cell, wholeUnitsOf(row.asFloat(cell.toLower())));
    TariffTotals totals{};
    const QStringList fields = tariffRowCells();
    for (qsizetype i = 0; i < fields.size(); ++i)
        totals.at(std::size_t(i)) = wholeUnitsOf(row.asFloat(fields.at(i).toLower()));
    setTariffTotals(totals);
}

QStringList Rsv1Sheet::storedCells() const
{
    QStringList cells;
    const auto add = [&cells](const QList<int>& lines, const QList<int>& columns) {
        for (const int line : lines) {
            for (const int column : columns)
                cells << cellName(line, column);
        }
    };
    add(kSection1Entered, kPeriods);
    add(kSection3Entered, kPeriods);
    add(kSection42Entered, kPeriods);
    add(kSection5Entered, kFunds);
    return cells;
}

QStringList Rsv1Sheet::tariffRowCells() const
{
    QStringList cells;
    for (const int line : tariffLines) {
        for (const int column : kPeriods)
            cells << cellName(line, column);
    }
    return cells;
}

} // namespace vorn

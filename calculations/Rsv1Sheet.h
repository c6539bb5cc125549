#pragma once

#include "calculations/CellSheet.h"

#include <QList>
#include <array>

namespace vorn {

class Dataset;

// The cells of the RSV-1 editor with their arithmetic: section 1 (lines 100-150, columns
// 3-6 being the four funds), the block of one tariff row of section 2 (200-244), section 3
// (300-394), section 4.2 (421-429, the shares with five decimals) and section 5 (510-530,
// columns 3 and 4). Sections 2 to 4.2 run the periods across: column 3 the total since the
// start of the period, 4 to 6 the last three months.
//
// Lines 110-113 of section 1 are the cross-section rule: line 110 + (p - 3), column 3 + f,
// is the tariff total of line 241 + f, column p, plus the cells of lines 341 + f and
// 391 + f in column p. The tariff totals are those of every tariff row of the calculation
// as the editor keeps them, never the cells of the row block.
class Rsv1Sheet : public CellSheet {
public:
    // The twelve lines of a tariff row, each with columns 3 to 6.
    static const QList<int> tariffLines;
    // The section-2 totals: tariffLines in order, each with columns 3, 4, 5, 6.
    using TariffTotals = std::array<qint64, 48>;
    static int totalIndex(int line, int column);

    // Every cell at 0, the derived lines following.
    Rsv1Sheet();

    // The entered cells of the page sections that the calculation's row stores (1, 3, 4.2, 5),
    // in the order of the lines.
    QStringList storedCells() const;
    // The entered cells of the tariff-row block (lines 201-244).
    QStringList tariffRowCells() const;

    // The stored cells and the tariff totals of a calculation's row, the amounts rounded to
    // whole roubles as they are read back.
    void loadCalculation(const Dataset& row);

    const TariffTotals& tariffTotals() const { return m_totals; }
    // New totals: lines 110-113 follow.
    void setTariffTotals(const TariffTotals& totals);

private:
    void addRatio(int share, int whole, int part);
    void addCrossSection(int line, int fund);
    void applyCrossSection(int period, int fund);

    TariffTotals m_totals{};
};

} // namespace vorn

#pragma once

#include "calculations/CellSheet.h"

namespace vorn {

class Dataset;

// The cells of the RSV-2 editor: section 1 (lines 100-150, columns 3-6 the four funds, two
// decimals; 130 and 150 derived) and section 3 (510-530, columns 3 and 4, whole roubles;
// 530 derived).
class Rsv2Sheet : public CellSheet {
public:
    Rsv2Sheet();

    // The stored cells of a calculation's row: section 1 with its kopecks, section 3 in whole
    // roubles as they are read back.
    void loadCalculation(const Dataset& row);

    static const QList<int> funds;         // columns 3 to 6
    static const QStringList section1;     // the sixteen entered cells of section 1
    static const QStringList section3;     // the four entered cells of section 3
};

} // namespace vorn

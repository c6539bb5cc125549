#pragma once

#include "calculations/CellSheet.h"

namespace vorn {

class Dataset;

// The cells of the RV-3 editor, all in column 3 but for line 200, whole roubles: section 1
// (100-150, the last three months in 111-113 and 141-143), section 2 (line 200, the total
// and the three months in columns 3 to 6, none derived) and section 3 (510-530). Lines 114,
// 130, 144, 150 and 530 are derived.
class Rv3Sheet : public CellSheet {
public:
    Rv3Sheet();

    // The stored cells of a calculation's row, in whole roubles as they are read back.
    void loadCalculation(const Dataset& row);

    // The entered cells in the order the calculation's row stores them.
    static const QStringList storedCells;
};

} // namespace vorn

#pragma once

#include "calculations/CalculationPrint.h"

namespace vorn {

// The RSV-1 form "rsv-1.fr3": "frxDBDataset2" the calculation with its derived lines,
// "frxDBDataset3" the section-4.1 workers together with the blank rows of empty.dbf,
// "frxDBDataset4" the section-2 tariff rows with the lines of their blocks.
class Rsv1Print : public CalculationPrint {
public:
    explicit Rsv1Print(const QString& baseFolder);

protected:
    void select(qint64 numDoc) override;
};

} // namespace vorn

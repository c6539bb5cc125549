#pragma once

#include "calculations/CalculationPrint.h"

namespace vorn {

// The RSV-2 form "rsv-2.fr3": "frxDBDataset2" the calculation with lines 130, 150 and 530,
// "frxDBDataset3" the members of the farm sorted by name, or the blank rows of empty.dbf when
// it has none, "frxDBDataset4" the periods of activity in date order.
class Rsv2Print : public CalculationPrint {
public:
    explicit Rsv2Print(const QString& baseFolder);

protected:
    void select(qint64 numDoc) override;
};

} // namespace vorn

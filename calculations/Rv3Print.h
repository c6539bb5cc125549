#pragma once

#include "calculations/CalculationPrint.h"

namespace vorn {

// The RV-3 form "rv-3.fr3": "frxDBDataset2" the calculation with lines 114, 130, 144, 150
// and 530.
class Rv3Print : public CalculationPrint {
public:
    explicit Rv3Print(const QString& baseFolder);

protected:
    void select(qint64 numDoc) override;
};

} // namespace vorn

#pragma once

#include "import/CalculationLoader.h"

namespace vorn {

// The RV-3 calculation of contributions at the additional tariff into rv3.dbf.
class Rv3Loader final : public CalculationLoader {
public:
    explicit Rv3Loader(const ImportRun& run);

private:
    void read(const XmlNode& calculation) override;
    FieldValues key() const override;
    void writeChildren(qint64) override {}
    FieldValues calculationValues() const override;

    FieldValues m_values; // the cells in their order, the signer's last
};

} // namespace vorn

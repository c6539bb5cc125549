#pragma once

#include "import/CalculationLoader.h"

namespace vorn {

// The RSV-1 calculation into rsv1.dbf, with one rsv1ras.dbf row per tariff table of section 2
// (the calculation holding their sums) and one rsv1zl.dbf row per disabled worker of
// section 4.1.
class Rsv1Loader final : public CalculationLoader {
public:
    explicit Rsv1Loader(const ImportRun& run);

private:
    void read(const XmlNode& calculation) override;
    FieldValues key() const override;
    void writeChildren(qint64 numDoc) override;
    FieldValues calculationValues() const override;

    void readTariffTables(const XmlNode& calculation);
    void readWorkers(const XmlNode& calculation);

    FieldValues m_keys;     // Year, Period, Korr
    FieldValues m_counts;   // kol_zl, chislen, tarif, kol_list
    FieldValues m_section1; // lines 100 to 143
    FieldValues m_section3;   // lines 301 to 394
    FieldValues m_conditions; // lines 421 to 428, 510 and 520
    FieldValues m_signer;
    QList<FieldValues> m_tariffTables;
    FieldValues m_tariffTotals; // lines 201 to 244 summed over the tables
    QList<FieldValues> m_workers;
};

} // namespace vorn

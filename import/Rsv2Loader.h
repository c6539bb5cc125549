#pragma once

#include "import/CalculationLoader.h"

#include <optional>

namespace vorn {

// The RSV-2 calculation of a farm into rsv2.dbf, with its periods of activity (rsv2p.dbf) and
// its members (rsv2zl.dbf). A member's number is stored in the one form; a calculation with a
// number that is none is not loaded.
class Rsv2Loader final : public CalculationLoader {
public:
    explicit Rsv2Loader(const ImportRun& run);

private:
    void read(const XmlNode& calculation) override;
    FieldValues key() const override;
    void writeChildren(qint64 numDoc) override;
    FieldValues calculationValues() const override;
    bool admits() const override;

    void readSection2(const XmlNode& section);
    FieldValues withStoredSnils(FieldValues member);

    FieldValues m_header; // Korr, Year, kol_zl, kol_list
    FieldValues m_lines;  // lines 100 to 140
    FieldValues m_debt;   // lines 510 and 520
    FieldValues m_signer;
    std::optional<int> m_headBirthYear; // the payer's own ГодРождения, kept with the calculation
    QList<FieldValues> m_periods;
    QList<FieldValues> m_members;
    bool m_refused = false; // a member's number is none
};

} // namespace vorn

#pragma once

#include "refbooks/RateTables.h"

#include <map>

namespace vorn {

// The tariff tables as one batch run reads them: each answer looked up once in `tables` and
// kept, so that a run over many forms reads the same few rows once. The run takes the tables
// as they were when it first asked.
class RunRateTables final : public RateTables
{
public:
    explicit RunRateTables(const RateTables& tables) : m_tables(tables) {}

    std::optional<PayerCategory> category(CategoryGroup group, const QString& code) const override;
    std::optional<CategoryRates> rates(qint64 kod, int year) const override;
    QList<ScaleBand> scale(qint64 kod_regr) const override;
    std::optional<double> benefit(int year) const override;

private:
    const RateTables& m_tables;
    mutable std::map<std::pair<CategoryGroup, QString>, std::optional<PayerCategory>> m_categories;
    mutable std::map<std::pair<qint64, int>, std::optional<CategoryRates>> m_rates;
    mutable std::map<qint64, QList<ScaleBand>> m_scales;
    mutable std::map<int, std::optional<double>> m_benefits;
};

} // namespace vorn

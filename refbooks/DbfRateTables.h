#pragma once

#include "platform/dbf/DbfTable.h"
#include "refbooks/RateTables.h"

namespace vorn {

// The tariff tables of an information base: kat_pl.dbf, maximum.dbf, regres.dbf and
// lgot.dbf, open while the object lives. Their tags must be known to the engine
// (TableCatalogue::defineTags). Throws DbfError when a table cannot be opened or read.
class DbfRateTables final : public RateTables
{
public:
    explicit DbfRateTables(const QString& databasePath);

    std::optional<PayerCategory> category(CategoryGroup group, const QString& code) const override;
    std::optional<CategoryRates> rates(qint64 kod, int year) const override;
    QList<ScaleBand> scale(qint64 kod_regr) const override;
    std::optional<double> benefit(int year) const override;

private:
    // Searches move the cursors; what the tables hold does not change.
    mutable DbfTable m_categories;
    mutable DbfTable m_rates;
    mutable DbfTable m_scales;
    mutable DbfTable m_benefits;
};

} // namespace vorn

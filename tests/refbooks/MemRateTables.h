#pragma once

#include "refbooks/RateTables.h"

#include <QHash>
#include <QList>
#include <map>

namespace vorn::test {

// Tariff tables held in memory, for the arithmetic of the contribution rules.
class MemRateTables final : public RateTables
{
public:
    // Adds a category with its rates of one year; returns its kod.
    qint64 add(CategoryGroup group, const QString& code, int year, const CategoryRates& rates)
    {
        const qint64 kod = ++m_lastKod;
        m_categories.append({group, PayerCategory{kod, code}});
        m_rates[{kod, year}] = rates;
        return kod;
    }
    // Adds the rates of another year to the category `kod`.
    void addYear(qint64 kod, int year, const CategoryRates& rates) { m_rates[{kod, year}] = rates; }
    void addBand(qint64 kod_regr, const ScaleBand& band) { m_scales[kod_regr].append(band); }
    void setBenefit(int year, double sum) { m_benefits[year] = sum; }

    std::optional<PayerCategory> category(CategoryGroup group, const QString& code) const override
    {
        for (const auto& [g, c] : m_categories)
            if (g == group && c.kod_kat == code)
                return c;
        return std::nullopt;
    }
    std::optional<CategoryRates> rates(qint64 kod, int year) const override
    {
        const auto it = m_rates.find({kod, year});
        return it == m_rates.end() ? std::nullopt : std::optional(it->second);
    }
    QList<ScaleBand> scale(qint64 kod_regr) const override { return m_scales.value(kod_regr); }
    std::optional<double> benefit(int year) const override
    {
        return m_benefits.contains(year) ? std::optional(m_benefits.value(year)) : std::nullopt;
    }

private:
    qint64 m_lastKod = 0;
    QList<std::pair<CategoryGroup, PayerCategory>> m_categories;
    std::map<std::pair<qint64, int>, CategoryRates> m_rates;
    QHash<qint64, QList<ScaleBand>> m_scales;
    QHash<int, double> m_benefits;
};

// Rates of one birth group: the per cents and fixed amounts of the insurance and
// accumulative parts.
inline CategoryRates::Group rateGroup(double strah, double nakop, double s_strah = 0, double s_nakop = 0)
{
    return {strah, nakop, s_strah, s_nakop};
}

} // namespace vorn::test

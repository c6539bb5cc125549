/*
 * Answers tariff questions from maps and goes to the wrapped tables only when a key is first asked
 * for. ratesOf() and additionalRate() of the base class call these overrides, so they use the kept
 * answers too.
 */
#include "refbooks/RunRateTables.h"

namespace vorn {
namespace {

template <class Key, class Value, class Lookup>
const Value& kept(std::map<Key, Value>& answers, const Key& key, Lookup&& lookup)
{
    auto found = answers.find(key);
    // An empty answer is kept as well, so a missing category is not searched for again; a lookup
    // that throws stores nothing.
    if (found == answers.end())
        found = answers.emplace(key, lookup()).first;
    return found->second;
}

} // namespace

std::optional<PayerCategory> RunRateTables::category(CategoryGroup group, const QString& code) const
{
    return kept(m_categories, std::pair(group, code), [&] { return m_tables.category(group, code); });
}

std::optional<CategoryRates> RunRateTables::rates(qint64 kod, int year) const
{
    return kept(m_rates, std::pair(kod, year), [&] { return m_tables.rates(kod, year); });
}

QList<ScaleBand> RunRateTables::scale(qint64 kod_regr) const
{
    return kept(m_scales, kod_regr, [&] { return m_tables.scale(kod_regr); });
}

std::optional<double> RunRateTables::benefit(int year) const
{
    return kept(m_benefits, year, [&] { return m_tables.benefit(year); });
}

} // namespace vorn

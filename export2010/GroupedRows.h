#pragma once

#include <QtGlobal>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace vorn {

// Rows grouped by a key, each group in the order its rows came: one array for every group,
// so that a large employer's hundreds of thousands of groups cost no allocation each.
template <class Row>
class GroupedRows {
public:
    void add(qint64 key, Row row) { m_entries.emplace_back(key, std::move(row)); }
    // After the last add, before the first look-up.
    void seal()
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        m_keys.reserve(m_entries.size());
        m_rows.reserve(m_entries.size());
        for (auto& [key, row] : m_entries) {
            m_keys.push_back(key);
            m_rows.push_back(std::move(row));
        }
        m_entries = {};
    }
    std::span<const Row> of(qint64 key) const
    {
        const auto [from, to] = std::equal_range(m_keys.begin(), m_keys.end(), key);
        return std::span<const Row>(m_rows).subspan(std::size_t(from - m_keys.begin()), std::size_t(to - from));
    }

private:
    std::vector<std::pair<qint64, Row>> m_entries; // until sealed
    std::vector<qint64> m_keys;
    std::vector<Row> m_rows;
};

} // namespace vorn

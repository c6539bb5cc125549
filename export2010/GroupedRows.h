#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <numeric>
#include <span>
#include <vector>

namespace vorn {

// Rows grouped by a key, each group in the order its rows came: one array for every group,
// so that a large employer's hundreds of thousands of groups cost no allocation each.
template <class Row>
class GroupedRows {
public:
    void add(qint64 key, Row row)
    {
        m_keys.push_back(key);
        m_arrived.push_back(std::move(row));
    }
    // After the last add, before the first look-up. The rows are put in key order through a
    // sorted list of their places, so that each row, large as it may be, moves once.
    void seal()
    {
        std::vector<std::uint32_t> order(m_keys.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return m_keys[a] < m_keys[b]; });
        std::vector<qint64> keys;
        keys.reserve(order.size());
        m_rows.reserve(order.size());
        for (const std::uint32_t at : order) {
            keys.push_back(m_keys[at]);
            m_rows.push_back(std::move(m_arrived[at]));
        }
        m_keys = std::move(keys);
        m_arrived = {};
    }
    std::span<const Row> of(qint64 key) const
    {
        const auto [from, to] = std::equal_range(m_keys.begin(), m_keys.end(), key);
        return std::span<const Row>(m_rows).subspan(std::size_t(from - m_keys.begin()), std::size_t(to - from));
    }

private:
    // In the order the rows came until sealed, then in key order. The rows come into a deque,
    // which never moves them as it grows.
    std::vector<qint64> m_keys;
    std::deque<Row> m_arrived;
    std::vector<Row> m_rows;
};

} // namespace vorn

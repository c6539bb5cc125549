#pragma once

#include <QHash>
#include <deque>

namespace vorn {

// Rows kept in the order they came and found by their number, the first row of a number
// counting. A row never moves once added, so the rows may point at each other.
template <class Row>
class NumberedRows {
public:
    // The new last row, whose number is told by `numbered` once it is read.
    Row& append() { return m_rows.emplace_back(); }
    void numbered(qint64 number)
    {
        if (!m_byNumber.contains(number))
            m_byNumber.insert(number, m_rows.size() - 1);
    }

    const std::deque<Row>& rows() const { return m_rows; }
    // Null when no row has the number.
    const Row* find(qint64 number) const
    {
        const auto found = m_byNumber.constFind(number);
        return found == m_byNumber.cend() ? nullptr : &m_rows[*found];
    }

private:
    std::deque<Row> m_rows;
    QHash<qint64, std::size_t> m_byNumber;
};

} // namespace vorn

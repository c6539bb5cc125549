/*
 * Parks built table state by path, in a list ordered by time of keeping and held to a byte budget.
 * Single entries leave through drop(), which takes off the size recorded when the entry came in,
 * so m_bytes stays the sum of the listed sizes. A state goes when it is taken, replaced, pushed
 * out or cleared.
 */
#include "platform/dbf/DbfTagKeep.h"

#include <algorithm>

namespace vorn {

std::size_t DbfBuiltState::bytes() const
{
    std::size_t total = deleted ? deleted->capacity() * sizeof(quint32) : 0;
    for (const auto& tag : tags)
        total += tag->memoryBytes();
    return total;
}

DbfTagKeep& DbfTagKeep::instance()
{
    static DbfTagKeep keep;
    return keep;
}

void DbfTagKeep::keep(const QString& path, const DbfDiskStamp& stamp, Codepage page, DbfBuiltState state)
{
    const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (same != m_entries.end())
        drop(same);
    const std::size_t bytes = state.bytes();
    if (bytes > kLimitBytes)
        return;
    // Ends at the latest with the list empty: m_bytes is then 0 and bytes has passed the check
    // above.
    while (m_bytes + bytes > kLimitBytes)
        drop(m_entries.begin());
    m_entries.push_back({path, stamp, page, std::move(state), bytes});
    m_bytes += bytes;
}

std::optional<DbfBuiltState> DbfTagKeep::takeBack(const QString& path, const DbfDiskStamp& stamp, Codepage page)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (entry == m_entries.end())
        return std::nullopt;
    std::optional<DbfBuiltState> state;
    if (entry->stamp == stamp && entry->page == page)
        state = std::move(entry->state);
    drop(entry);
    return state;
}

void DbfTagKeep::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

void DbfTagKeep::drop(std::vector<Entry>::iterator entry)
{
    m_bytes -= entry->bytes;
    m_entries.erase(entry);
}

} // namespace vorn

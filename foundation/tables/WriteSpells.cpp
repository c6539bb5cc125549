/*
 * Groups the row writes of a run into short spells. hold() takes a write hold on each table in
 * write order and starts the clock; release() flushes the holds in that same order. Once
 * spellOver() answers yes, the next hold() releases the old spell before it opens another, and the
 * callback hears how each spell ended.
 */
#include "foundation/tables/WriteSpells.h"

#include "foundation/tables/WriteOrder.h"

#include <QFileInfo>

#include <algorithm>

namespace vorn {

WriteSpells::WriteSpells(std::function<QList<DbfTable*>()> tables, SpellEnd ended)
    : m_tables(std::move(tables))
    , m_ended(std::move(ended))
{
}

WriteSpells::~WriteSpells()
{
    try {
        release();
    } catch (const DbfError&) {
        // Unwinding from another failure, or dropped by the caller: the base stays consistent.
    }
}

void WriteSpells::hold()
{
    if (!m_holds.empty() && !spellOver())
        return;
    release();
    QList<DbfTable*> tables = m_tables();
    std::stable_sort(tables.begin(), tables.end(), [](const DbfTable* a, const DbfTable* b) {
        return writeRank(QFileInfo(a->filePath()).fileName()) < writeRank(QFileInfo(b->filePath()).fileName());
    });
    for (DbfTable* table : tables)
        m_holds.push_back(std::make_unique<DbfTable::WriteHold>(*table));
    m_spell.start();
}

bool WriteSpells::spellOver() const
{
    return m_spell.elapsed() >= kSpellMs
           || std::any_of(m_holds.begin(), m_holds.end(), [](const auto& held) { return held->nearlyFull(); });
}

void WriteSpells::release()
{
    // Moved out before the first flush, so that m_holds is empty even when a flush throws: the
    // next hold() then opens a fresh spell, and the destructor finds nothing to flush again.
    std::vector<std::unique_ptr<DbfTable::WriteHold>> holds = std::move(m_holds);
    m_holds.clear();
    if (holds.empty())
        return; // no spell under way
    for (auto held = holds.begin(); held != holds.end(); ++held) {
        try {
            (*held)->flush();
        } catch (const DbfError&) {
            std::for_each(std::next(held), holds.end(), [](const auto& later) { later->drop(); });
            end(false);
            throw;
        }
    }
    end(true);
}

void WriteSpells::end(bool written) const
{
    if (m_ended)
        m_ended(written);
}

} // namespace vorn

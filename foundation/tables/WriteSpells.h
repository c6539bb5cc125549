#pragma once

#include "platform/dbf/DbfTable.h"

#include <QElapsedTimer>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace vorn {

// The write locks of the tables a run writes, held over its rows for short spells: the rows
// of many documents are written under one taking of each lock, and another program's writers
// and readers never wait longer than a spell.
class WriteSpells {
public:
    explicit WriteSpells(std::function<QList<DbfTable*>()> tables)
        : m_tables(std::move(tables))
    {
    }

    // Before a row's writes: the locks held, taken anew when the spell is over.
    void hold()
    {
        if (!m_holds.empty() && m_spell.elapsed() < kSpellMs)
            return;
        release();
        for (DbfTable* table : m_tables())
            m_holds.push_back(std::make_unique<DbfTable::WriteHold>(*table));
        m_spell.start();
    }

    // The rows of the spell written and the locks let go. Throws DbfError when the rows cannot
    // be written: a run calls it at its end, before it counts as done.
    void release()
    {
        for (const auto& held : m_holds)
            held->flush();
        m_holds.clear();
    }

private:
    static constexpr qint64 kSpellMs = 100;

    std::function<QList<DbfTable*>()> m_tables;
    std::vector<std::unique_ptr<DbfTable::WriteHold>> m_holds;
    QElapsedTimer m_spell;
};

} // namespace vorn

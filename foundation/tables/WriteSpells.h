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
// Invariant: at every moment the disk holds a whole number of spells for each table, and the
// tables of a spell reach it in their write order (WriteOrder.h). A run stopped anywhere
// therefore leaves numbers wasted at worst, never a number issued twice nor a row that is
// found without the rows it leads to. A spell ends before any table would write its held
// rows early, out of that order.
class WriteSpells {
public:
    // Told at the end of every spell whether its rows reached the disk, so that what a run
    // says of them can wait for it.
    using SpellEnd = std::function<void(bool written)>;

    explicit WriteSpells(std::function<QList<DbfTable*>()> tables, SpellEnd ended = {});
    // What a spell still holds is written as release() does; a failure then is not thrown,
    // only told to `ended`.
    ~WriteSpells();
    Q_DISABLE_COPY_MOVE(WriteSpells)

    // Before a row's writes: the locks held, taken anew when the spell is over.
    void hold();

    // The rows of the spell written, table by table in write order, and the locks let go.
    // When a table cannot be written, the tables after it are not written either. Throws
    // DbfError then: a run calls it at its end, before it counts as done.
    void release();

private:
    static constexpr qint64 kSpellMs = 100;

    bool spellOver() const;
    void end(bool written) const;

    std::function<QList<DbfTable*>()> m_tables;
    SpellEnd m_ended;
    std::vector<std::unique_ptr<DbfTable::WriteHold>> m_holds; // in write order
    QElapsedTimer m_spell;
};

} // namespace vorn

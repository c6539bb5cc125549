#pragma once

#include "foundation/tables/WriteSpells.h"

namespace vorn {

class ImportLog;

// The write spells of a load with its log held over them: what the load logs waits for the end
// of the spell under way and reaches the log when that spell's rows are written; when they
// cannot be, it is withdrawn with them, so that a log never tells of a row the base lacks. The
// failure itself is told once, by whoever catches it.
class LoggedSpells {
public:
    LoggedSpells(ImportLog& log, std::function<QList<DbfTable*>()> tables);
    Q_DISABLE_COPY_MOVE(LoggedSpells)

    // As WriteSpells does.
    void hold() { m_spells.hold(); }
    void release() { m_spells.release(); }

private:
    // The log held from before the first spell to after the last one.
    class Held {
    public:
        explicit Held(ImportLog& log);
        ~Held();
        Q_DISABLE_COPY_MOVE(Held)

    private:
        ImportLog& m_log;
    };

    Held m_held;
    WriteSpells m_spells;
};

} // namespace vorn

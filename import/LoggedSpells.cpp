#include "import/LoggedSpells.h"

#include "import/ImportLog.h"

namespace vorn {

LoggedSpells::Held::Held(ImportLog& log)
    : m_log(log)
{
    m_log.hold();
}

LoggedSpells::Held::~Held()
{
    m_log.unhold();
}

LoggedSpells::LoggedSpells(ImportLog& log, std::function<QList<DbfTable*>()> tables)
    : m_held(log)
    , m_spells(std::move(tables), [&log](bool written) { log.settleHeld(written); })
{
}

} // namespace vorn

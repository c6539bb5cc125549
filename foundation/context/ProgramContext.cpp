/*
 * Keeps the run's shared paths, INI files and base-change handler in one object, reached through
 * programContext(). Asking for an INI file or a base change before it has been set throws
 * std::logic_error.
 */
#include "foundation/context/ProgramContext.h"

#include <stdexcept>

namespace vorn {

IniFile& ProgramContext::programIni() const
{
    if (m_programIni == nullptr)
        throw std::logic_error("the program INI is read before the start-up road opened it");
    return *m_programIni;
}

IniFile& ProgramContext::databaseIni() const
{
    if (m_databaseIni == nullptr)
        throw std::logic_error("the database INI is read before the start-up road opened it");
    return *m_databaseIni;
}

void ProgramContext::changeDatabase(QObject* sender) const
{
    if (!m_baseChange)
        throw std::logic_error("the base is changed before the main window can change it");
    m_baseChange(sender);
}

void ProgramContext::setProgram(Program program, IniFile* programIni)
{
    // Leaves the database path, the database INI and the base-change handler as they were.
    m_program = std::move(program);
    m_programIni = programIni;
}

// Drops the pointers without deleting the INI files, which the context does not own, and also
// forgets the base-change handler.
void ProgramContext::clear()
{
    *this = ProgramContext();
}

ProgramContext& programContext()
{
    static ProgramContext context;
    return context;
}

} // namespace vorn

#pragma once

#include <QString>
#include <functional>

class QObject;

namespace vorn {

class IniFile;

// What every window reads about the running program: its folders, its version and the two
// INI files. The main window sets it once the start-up road has opened them, and again
// whenever the information base changes; a window reads it when it needs it and keeps
// nothing of it, so that it always works on the current base. Tests set it through their
// base fixture.
class ProgramContext {
public:
    // The program folder (with a trailing separator), the address classifier's folder in it,
    // the temporary folder of this run, and the version shown in the caption and about box.
    struct Program {
        QString programPath;
        QString kladrPath;
        QString tempPath;
        QString version;
        QString versionDate;
        bool kladrMode = false; // the first command-line parameter was "/KLADR"
    };

    const QString& programPath() const { return m_program.programPath; }
    const QString& kladrPath() const { return m_program.kladrPath; }
    const QString& tempPath() const { return m_program.tempPath; }
    const QString& version() const { return m_program.version; }
    const QString& versionDate() const { return m_program.versionDate; }
    bool kladrMode() const { return m_program.kladrMode; }
    // The folder of the current information base, without a trailing separator.
    const QString& databasePath() const { return m_databasePath; }

    // The INI files, owned by the main window; asking before they are open is a fault of the
    // program (std::logic_error).
    IniFile& programIni() const;
    IniFile& databaseIni() const;
    bool hasDatabaseIni() const { return m_databaseIni != nullptr; }

    void setProgram(Program program, IniFile* programIni);
    // The base's folder changes first; its INI follows once it is open.
    void setDatabasePath(const QString& path) { m_databasePath = path; }
    void setDatabaseIni(IniFile* databaseIni) { m_databaseIni = databaseIni; }

    // Switches the whole program to the base that [Setup] PathDatabase of the program INI
    // names: its folder, tables and INI. The main window installs how; asking while none is
    // installed is a fault of the program (std::logic_error). sender: the asking window.
    using BaseChange = std::function<void(QObject* sender)>;
    void setBaseChange(BaseChange change) { m_baseChange = std::move(change); }
    void changeDatabase(QObject* sender) const;

    void clear();

private:
    Program m_program;
    QString m_databasePath;
    IniFile* m_programIni = nullptr;
    IniFile* m_databaseIni = nullptr;
    BaseChange m_baseChange;
};

// The context of this run.
ProgramContext& programContext();

} // namespace vorn

#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

class Archiver;
class IniFile;

// An information base kept in one archive file: its tables (every "*.dbf" of its folder,
// not their index files), its INI "Vorn.ini" and the program INI "Vorn_gorv.ini", each by its
// name alone, so that they unpack side by side.
namespace baseArchive {

inline const QString databaseIniName = QStringLiteral("Vorn.ini");
inline const QString programIniName = QStringLiteral("Vorn_gorv.ini");

// The files to archive, in full: the tables and the INI of the base's folder, found
// without regard to case, and the program INI; missing INI files are left out.
QStringList filesOf(const QString& databasePath, const QString& programIniPath);

// Removes what a restore stopped before its replacement was due left in the base's folder:
// its unpacking folders and the base's new INI. A replacement that is due keeps its files.
void removeStoppedRestore(const QString& databasePath);

} // namespace baseArchive

// What a restore did.
struct RestoreOutcome {
    // The base's files were replaced by the archive's.
    bool restored = false;
    // Empty after a whole success. Otherwise the user's words: why nothing was replaced, or,
    // when the base was restored, what went wrong after that.
    QString message;
    // The base folders the restored program INI named that the program did not take.
    QStringList declinedFolders;
};

// Brings a base back from its archive, all or nothing. The archive is judged by its headers
// first: only the files an archive of a base holds, by bare names (no folder, no ".."), with
// at least one table. It is then unpacked into a folder of its own inside the base's folder,
// and only when the archiver reports success and unpacked exactly those files, every table
// of them read whole by the engine, do they take the place of the base's files: each in one
// rename, and the set as a whole (a program stopped halfway finishes it at its next start).
// Files of the base that the archive lacks stay. Until then the base, its INI and the program INI are untouched.
//
// With withProgramIni the archive's program INI then replaces the program's, keeping the
// program's own [Memory] CheckXML and Arj, [Setup] and every [Database<N>]: a restored file
// does not choose which outside programs the program runs, nor where its bases are.
class BaseRestore {
public:
    BaseRestore(const Archiver& archiver, QString databasePath, IniFile& programIni);

    RestoreOutcome run(const QString& archive, bool withProgramIni);

private:
    // The names the archive holds when it may be taken for an archive of a base; else empty
    // with *problem set.
    QStringList judge(const QString& archive, QString* problem) const;
    bool replaceBaseFiles(const QString& unpacked, const QStringList& names, QString* problem) const;
    bool replaceProgramIni(const QString& unpackedIni, QStringList* declined, QString* problem) const;

    const Archiver& m_archiver;
    QString m_databasePath;
    IniFile& m_programIni;
};

} // namespace vorn

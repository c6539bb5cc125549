#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

class IniFile;

// The employer keys that older program versions kept per base in the program INI and that
// now live in [Rekviz] of the database INI, in the order they are moved.
const QStringList& legacyEmployerKeys();

// Writes the program INI anew with its defaults; the base folder defaults to
// programPath/DataBase. False when the file cannot be written (errorString of the INI says why).
[[nodiscard]] bool createProgramIni(IniFile& programIni, const QString& programPath);

// Writes the database INI anew and moves into [Rekviz] the employer keys that the program INI
// keeps in the section of the current base, deleting them there; then erases the old export
// sections of the program INI. False when a file cannot be written.
[[nodiscard]] bool createDatabaseIni(IniFile& databaseIni, IniFile& programIni);

// The folder of the current base from [Setup] PathDatabase. An empty or relative value would
// put the tables into whatever the working folder is, so it falls back to programPath/DataBase.
QString databasePathFrom(const IniFile& programIni, const QString& programPath);

} // namespace vorn

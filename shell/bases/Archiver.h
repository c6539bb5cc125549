#pragma once

#include "platform/process/Process.h"

#include <QString>
#include <QStringList>

namespace vorn {

class IniFile;

// The outside ARJ archiver (Debian's package "arj") that [Memory] Arj of the program INI
// names: a bare name is looked for on the system's search path, any other path is taken in
// the program folder unless it is a full one; "arj" when the key is missing or empty. It is
// started with an argument list, never through a shell, with every path given in full, so
// that no name is read as a switch; the program waits for it with its windows painting.
class Archiver {
public:
    static inline const QString settingKey = QStringLiteral("Arj");

    Archiver(const IniFile& programIni, const QString& programPath);

    // The program as found, or as the setting names it when it is not found.
    const QString& program() const { return m_program; }

    // Adds the files to the archive by their names alone ("a -y -e"); an archive name without
    // an extension is given ".arj" by the archiver.
    ProgramRun add(const QString& archive, const QStringList& files, const QString& workingDir) const;
    // Unpacks the whole archive into the folder ("x -y"), replacing files without asking.
    ProgramRun extract(const QString& archive, const QString& folder, const QString& workingDir) const;

    // The user's words for a run that did not end with 0: the archiver's exit codes, and
    // "Неизвестная ошибка!" for any other, naming the program when it did not start.
    QString failureText(const ProgramRun& run) const;

private:
    QString m_program;
};

} // namespace vorn

#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace vorn {

class IniFile;

// The fund's checker in the folder that the program INI's [Memory] CheckXML names, which the
// user installs and chooses in the settings. It comes in two forms, and a check uses what it
// finds: the program CheckXML.exe, and the library CPSNXML.dll, whose use CPSNXML.exe marks.
// Both leave their log as an HTML page in the folder's LOG subfolder. Files are found without
// regard to case, and only inside a folder given by its full path.
class CheckerFolder {
public:
    explicit CheckerFolder(QString folder);
    static CheckerFolder configured(const IniFile& programIni);

    const QString& folder() const { return m_folder; }

    // The files as found; empty when absent.
    QString program() const;       // CheckXML.exe
    QString libraryMarker() const; // CPSNXML.exe
    QString library() const;       // CPSNXML.dll

    bool runsLibrary() const { return !libraryMarker().isEmpty(); }
    bool runsProgram() const { return !program().isEmpty(); }
    // A check refuses a folder in which it would run neither.
    bool isChecker() const { return runsLibrary() || runsProgram(); }
    // What the settings accept: a folder in which a check has something to run to its end,
    // the program, or the library together with its mark.
    bool isComplete() const { return runsProgram() || (runsLibrary() && !library().isEmpty()); }

    // The log of a check of the packet file: LOG/<file name without extension>-LOG.HTML in the
    // folder, in whatever case the checker wrote it, or spelt so while there is none.
    QString logFor(const QString& packetFile) const;

private:
    QString find(const QString& name) const;

    QString m_folder;
};

// What a check through the checker library gave.
struct LibraryCheck {
    // Why the library could not be used, for the user; empty when it checked the file.
    QString problem;
    quint32 errors = 0;
    quint32 warnings = 0;
};

// Checks the packet file with the folder's library: loads it, takes its three functions, and
// only when it has all of them initialises it with the window handle and the folder,
// validates the file and frees it; then unloads it. Pending events are let through after
// each step.
LibraryCheck checkWithLibrary(const CheckerFolder& checker, const QString& packetFile, quintptr windowHandle,
                              const std::function<void()>& pendingEvents);

} // namespace vorn

#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// How a program run by runProgram went.
struct ProgramRun {
    // False when the program could not be started (missing, not executable, not a program
    // of this system), and at once while another run is still waited for.
    bool started = false;
    // The exit code; -1 when it did not start, crashed, or the application quit meanwhile
    // (the program is then killed).
    int exitCode = -1;
    // Why it did not start, in the user's words.
    QString error;
};

// Starts the program with the arguments as they are (no shell sees them) in the working
// folder (empty: the program's own current folder) and waits for its end while the event
// loop keeps running, so windows repaint and timers fire. Its output goes to ours. Only one
// program runs at a time.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingDir);

// runProgram's exit code.
int runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir);

// True while runAndWait waits; windows use it to ignore a second request.
bool isWaitingForProcess();

// Opens a file, or an address such as "https://…" or "mailto:…", with the desktop's default
// handler. False when the desktop could not do it.
bool openWithDesktop(const QString& pathOrUrl);

} // namespace vorn

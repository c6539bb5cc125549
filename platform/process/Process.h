#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// Starts the program with the arguments as they are (no shell sees them) in the working
// folder (empty: the program's own current folder) and waits for its end while the event
// loop keeps running, so windows repaint and timers fire. Its output goes to ours.
//
// Returns the exit code, or -1 when the program cannot be started, when it crashed, when the
// application quits meanwhile (the program is then killed), and at once, without starting
// anything, while another call is still waiting: only one program runs at a time.
int runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir);

// True while runAndWait waits; windows use it to ignore a second request.
bool isWaitingForProcess();

// Opens a file, or an address such as "https://…" or "mailto:…", with the desktop's default
// handler. False when the desktop could not do it.
bool openWithDesktop(const QString& pathOrUrl);

} // namespace vorn

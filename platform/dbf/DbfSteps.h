#pragma once

#include <QString>

#include <functional>

namespace vorn {

// The table layer's steps on the disk, where a test can stop a run as a killed program, a full
// disk or another program would meet it.
enum class DbfStep {
    Write,  // before every write or cut of a table file
    Opened, // a table file opened, its lock not yet taken
};

// Runs at every step of every table of the process. It may end the process (a kill), change
// the files (another program), or return false: the step then fails as on a full disk.
using DbfStepHook = std::function<bool(DbfStep step, const QString& path)>;

// For tests; an empty hook removes it. Not for use while tables are written from other threads.
void setDbfStepHook(DbfStepHook hook);

// True when the step may go on; the table layer asks before each step.
bool dbfStepAllowed(DbfStep step, const QString& path);

} // namespace vorn

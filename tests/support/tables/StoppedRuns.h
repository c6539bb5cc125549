#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace vorn::test {

// How a run in a child process ended.
enum class ChildEnd { Stopped, Finished, Failed };

// How a run is stopped at a write: the program killed there (no destructor, no repair,
// nothing written after), or the disk full from there on (every later write refused as well;
// the program goes on as it can).
enum class Stop { Kill, DiskFull };

// Runs `run` in a child process stopped at its `stopAt`-th write to a table file, counted from
// 1; with 0 it runs to its end. The caller's open tables must be closed first: the child opens
// its own. Stopped: killed; Finished: the run returned (on a full disk, it did not see the
// refused writes as failures); Failed: the run threw or the child died otherwise.
ChildEnd runInChild(const std::function<void()>& run, int stopAt = 0, Stop stop = Stop::Kill);

// How many writes to table files `run` makes, counted in a child process; -1 when it failed.
int tableWritesOf(const std::function<void()>& run);

// Stops `run` at each of its writes in turn, each time from the folder's files as they are
// now: after each stop `afterStop` looks at the folder; then `run` goes again, whole, in this
// process, as the user would start it again, and `afterRerun` looks once more. The folder is
// put back as it was at the end. Returns how many writes the run makes; -1 when it failed.
int stopAtEveryWrite(const QString& folder, const std::function<void()>& run,
                     const std::function<void(int write, ChildEnd end)>& afterStop,
                     const std::function<void(int write)>& afterRerun, Stop stop = Stop::Kill);

// Runs `run` in this process once for each of its writes, with the disk full from that write on
// (every later write refused too), each time from the folder's files as they are now: what it
// told stays readable. `afterStop` looks at what it left, knowing whether it threw. The folder
// is put back as it was at the end. Returns how many writes the run makes; -1 when it failed.
int fillDiskAtEveryWrite(const QString& folder, const std::function<void()>& run,
                         const std::function<void(int write, bool threw)>& afterStop);

// The files of a folder as they are now, put back by restore() as often as needed: the same
// run from the same state.
class FolderSnapshot {
public:
    explicit FolderSnapshot(QString folder);
    void restore() const;

private:
    QString m_folder;
    QTemporaryDir m_copy;
};

} // namespace vorn::test

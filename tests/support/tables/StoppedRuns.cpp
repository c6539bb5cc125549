/*
 * Runs a callable in a forked child and breaks it off at a chosen table write, through a step hook
 * that counts the writes and then ends the process or refuses them. An unstopped run first finds
 * how many writes there are and sends the number back through a pipe. The loops then repeat the
 * run once per write, putting the folder back from a snapshot each time; the full-disk loop does
 * so in this process with a hook of its own.
 */
#include "tests/support/tables/StoppedRuns.h"

#include "platform/dbf/DbfSteps.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

namespace vorn::test {
namespace {

constexpr int kFinished = 0;
constexpr int kStopped = 42;
constexpr int kFailed = 43;

// The child's end as an exit code; its writes counted into `countTo` when it is set.
int childExit(const std::function<void()>& run, int stopAt, Stop stop, int countTo)
{
    int writes = 0;
    setDbfStepHook([&](DbfStep step, const QString&) {
        // Other steps pass uncounted. The count goes up before stopAt is compared with 0, so that
        // an unstopped run is counted too. With stopAt 3, writes 1 and 2 pass and the third is
        // stopped.
        if (step != DbfStep::Write || ++writes < stopAt || stopAt == 0)
            return true;
        if (stop == Stop::Kill)
            ::_exit(kStopped);
        // The count keeps rising past stopAt, so each later write is refused as well.
        return false;
    });
    int code = kFinished;
    try {
        run();
    } catch (...) {
        code = kFailed;
    }
    if (countTo >= 0)
        (void)!::write(countTo, &writes, sizeof writes);
    return code;
}

int runForked(const std::function<void()>& run, int stopAt, Stop stop, int countTo)
{
    const pid_t child = ::fork();
    // _exit keeps the child from returning into its copy of the test program and from running that
    // program's exit handlers.
    if (child == 0)
        ::_exit(childExit(run, stopAt, stop, countTo));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return kFailed;
    return WEXITSTATUS(status);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ChildEnd runInChild(const std::function<void()>& run, int stopAt, Stop stop)
{
    switch (runForked(run, stopAt, stop, -1)) {
    case kFinished:
        return ChildEnd::Finished;
    case kStopped:
        return ChildEnd::Stopped;
    default:
        return ChildEnd::Failed;
    }
}

int tableWritesOf(const std::function<void()>& run)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const int code = runForked(run, 0, Stop::Kill, pipe[1]);
    ::close(pipe[1]);
    // The child has ended and the parent's write end is closed by now, so a child that died before
    // writing gives a short read instead of an endless wait.
    int writes = -1;
    if (::read(pipe[0], &writes, sizeof writes) != sizeof writes || code != kFinished)
        writes = -1;
    ::close(pipe[0]);
    return writes;
}

int stopAtEveryWrite(const QString& folder, const std::function<void()>& run,
                     const std::function<void(int write, ChildEnd end)>& afterStop,
                     const std::function<void(int write)>& afterRerun, Stop stop)
{
    const FolderSnapshot start(folder);
    const int writes = tableWritesOf(run);
    for (int write = 1; write <= writes; ++write) {
        start.restore();
        afterStop(write, runInChild(run, write, stop));
        // The folder is not restored first: this run must start from what the stopped one left.
        run();
        afterRerun(write);
    }
    start.restore();
    return writes;
}

int fillDiskAtEveryWrite(const QString& folder, const std::function<void()>& run,
                         const std::function<void(int write, bool threw)>& afterStop)
{
    const FolderSnapshot start(folder);
    const int writes = tableWritesOf(run);
    for (int write = 1; write <= writes; ++write) {
        start.restore();
        int seen = 0;
        setDbfStepHook([&](DbfStep step, const QString&) { return step != DbfStep::Write || ++seen < write; });
        bool threw = false;
        try {
            run();
        } catch (...) {
            threw = true;
        }
        // Cleared before afterStop, whose own table writes would be refused, and before `seen`,
        // which the hook holds by reference, goes out of scope.
        setDbfStepHook({});
        afterStop(write, threw);
    }
    start.restore();
    return writes;
}

FolderSnapshot::FolderSnapshot(QString folder)
    : m_folder(std::move(folder))
{
    const QDir from(m_folder);
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(m_copy.path()).filePath(name));
}

void FolderSnapshot::restore() const
{
    const QDir folder(m_folder);
    const QDir copy(m_copy.path());
    const QStringList kept = copy.entryList(QDir::Files);
    for (const QString& name : folder.entryList(QDir::Files)) {
        // A file the run left as it was stays: a base holds many tables, a run writes a few.
        if (kept.contains(name) && contentsOf(folder.filePath(name)) == contentsOf(copy.filePath(name)))
            continue;
        QFile::remove(folder.filePath(name));
    }
    // QFile::copy does not overwrite, so the changed files had to be removed above before their
    // copies can go back.
    for (const QString& name : kept) {
        if (!QFile::exists(folder.filePath(name)))
            QFile::copy(copy.filePath(name), folder.filePath(name));
    }
}

} // namespace vorn::test

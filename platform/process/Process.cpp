#include "platform/process/Process.h"

#include "platform/files/SystemErrors.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace vorn {

namespace {

bool waiting = false;

class WaitingFlag
{
public:
    WaitingFlag() { waiting = true; }
    ~WaitingFlag() { waiting = false; }
    WaitingFlag(const WaitingFlag&) = delete;
    WaitingFlag& operator=(const WaitingFlag&) = delete;
};

// "mailto:…" and "https://…" are addresses; anything else, and a file whose name merely
// looks like one, is a path.
QUrl toUrl(const QString& pathOrUrl)
{
    const QUrl address(pathOrUrl, QUrl::StrictMode);
    if (address.isValid() && address.scheme().size() > 1 && !QFileInfo::exists(pathOrUrl))
        return address;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    if (waiting)
        return {false, -1, QStringLiteral("Другая программа еще выполняется")};
    const WaitingFlag flag;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1))
        return {false, -1, systemErrorText(process.errorString())};
    process.closeWriteChannel(); // a program that asks for input gets none and goes on
    if (process.state() != QProcess::NotRunning)
        loop.exec();

    if (process.state() != QProcess::NotRunning) {
        // The application is quitting: every event loop was told to end.
        process.kill();
        process.waitForFinished();
        return {true, -1, {}};
    }
    return {true, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, {}};
}

int runAndWait(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    return runProgram(program, arguments, workingDir).exitCode;
}

bool isWaitingForProcess()
{
    return waiting;
}

bool openWithDesktop(const QString& pathOrUrl)
{
    if (pathOrUrl.trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(toUrl(pathOrUrl));
}

} // namespace vorn

#include "platform/process/Process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;

namespace process_test {
namespace {

const QString helper = QStringLiteral(VORN_PROCESS_HELPER);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Process, ReturnsTheExitCodeOrMinusOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notExecutable = dir.filePath(QStringLiteral("arj32.exe"));
    QFile(notExecutable).open(QIODevice::WriteOnly);

    struct Case { const char* what; QString program; QStringList args; QString workingDir; bool started; int expected; };
    const Case cases[] = {
        {"exit 3", helper, {QStringLiteral("exit"), QStringLiteral("3")}, QString(), true, 3},
        {"exit 0", helper, {QStringLiteral("exit"), QStringLiteral("0")}, dir.path(), true, 0},
        {"exit 255", helper, {QStringLiteral("exit"), QStringLiteral("255")}, QString(), true, 255},
        {"crash", helper, {QStringLiteral("crash")}, QString(), true, -1},
        {"missing program", dir.filePath(QStringLiteral("absent")), {}, QString(), false, -1},
        {"not executable", notExecutable, {}, QString(), false, -1},
        {"missing working folder", helper, {QStringLiteral("exit"), QStringLiteral("3")},
         dir.filePath(QStringLiteral("absent")), false, -1},
        {"after a failed start", helper, {QStringLiteral("exit"), QStringLiteral("7")}, QString(), true, 7},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.program, c.args, c.workingDir);
        EXPECT_EQ(run.started, c.started) << c.what;
        EXPECT_EQ(run.exitCode, c.expected) << c.what;
        EXPECT_EQ(run.error.isEmpty(), c.started) << c.what;
        EXPECT_EQ(runAndWait(c.program, c.args, c.workingDir), c.expected) << c.what;
    }
}

TEST(Process, ArgumentsArriveAsTheyAreWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("args.bin"));
    const QStringList args = {
        QStringLiteral("a -y -e"),
        QStringLiteral("\"C:\\Arhiv\\Arhiv_2010_07_06__9_5\""),
        QString(),
        QStringLiteral("/base/*.dbf"),
        QStringLiteral("$HOME ; rm -rf x && echo `id` | cat > y"),
        QStringLiteral("it's"),
        QString::fromUtf8("База №1"),
    };
    ASSERT_EQ(runAndWait(helper, QStringList{QStringLiteral("args"), out} + args, QString()), 0);

    QByteArray expected;
    for (const QString& a : args)
        expected += a.toLocal8Bit() + '\0';
    EXPECT_EQ(readAll(out), expected);
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("y"))));
}

TEST(Process, RunsInTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("cwd.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("База 1")));
    const QString base = QDir(dir.path()).filePath(QString::fromUtf8("База 1"));

    ASSERT_EQ(runAndWait(helper, {QStringLiteral("cwd"), out}, base), 0);
    EXPECT_EQ(QString::fromLocal8Bit(readAll(out)), QDir(base).canonicalPath());
}

// While it waits, timers fire (so windows repaint), and a second request started from such
// an event is refused at once instead of starting another program.
TEST(Process, TheEventLoopRunsAndASecondRunIsRefusedWhileWaiting)
{
    bool timerFired = false;
    bool waitingSeen = false;
    int secondRun = 0;
    qint64 secondRunMs = -1;
    QTimer::singleShot(50, [&] {
        timerFired = true;
        waitingSeen = isWaitingForProcess();
        QElapsedTimer clock;
        clock.start();
        secondRun = runAndWait(helper, {QStringLiteral("exit"), QStringLiteral("3")}, QString());
        secondRunMs = clock.elapsed();
    });

    EXPECT_FALSE(isWaitingForProcess());
    EXPECT_EQ(runAndWait(helper, {QStringLiteral("sleep"), QStringLiteral("400")}, QString()), 0);
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(waitingSeen);
    EXPECT_EQ(secondRun, -1);
    EXPECT_LT(secondRunMs, 100);

    EXPECT_FALSE(isWaitingForProcess());
    EXPECT_EQ(runAndWait(helper, {QStringLiteral("exit"), QStringLiteral("3")}, QString()), 3);
}

} // namespace
} // namespace process_test

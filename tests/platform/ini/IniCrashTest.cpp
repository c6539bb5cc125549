#include "platform/ini/IniFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vorn;

namespace ini_crash_test {
namespace {

// Whole versions of the writer's file: [Data] Value is one letter 50000 times, [Data] Tail is there.
::testing::AssertionResult isWhole(const QString& path)
{
    const IniFile ini(path);
    const QString data = QStringLiteral("Data");
    const QString value = ini.readString(data, QStringLiteral("Value"), QString());
    if (value.size() != 50000 || value.count(value.front()) != 50000)
        return ::testing::AssertionFailure() << "Value has " << value.size() << " characters";
    if (!ini.valueExists(data, QStringLiteral("Tail")))
        return ::testing::AssertionFailure() << "Tail is missing";
    return ::testing::AssertionSuccess();
}

// Readers beside a busy writer, and the file after the writer is killed at any moment, find
// a whole version. A file rewritten in place would sooner or later be caught empty or cut.
TEST(IniCrash, AKilledWriterLeavesAWholeFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Vorn.ini"));

    for (int run = 0; run < 30; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(VORN_INI_CRASH_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted());
        const QDeadlineTimer firstRound(10000);
        while (!IniFile(path).valueExists(QStringLiteral("Data"), QStringLiteral("Tail")) && !firstRound.hasExpired())
            QThread::msleep(1);
        for (int look = 0; look < 10; ++look)
            ASSERT_TRUE(isWhole(path)) << "run " << run << ", look " << look;
        QThread::msleep(run % 7);
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished());
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().toStdString();
        ASSERT_TRUE(isWhole(path)) << "run " << run << " after the kill";
    }
}

// Each write reads, changes and replaces the file under a lock the other program's writes wait
// for, so neither replaces the file with a text that lacks the other's last keys.
TEST(IniCrash, ProgramsWritingOneFileKeepEachOthersKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Vorn.ini"));
    constexpr int kEach = 300;
    QProcess writers[2];
    const QString prefixes[2] = {QStringLiteral("First"), QStringLiteral("Second")};
    for (int i = 0; i < 2; ++i) {
        writers[i].start(QStringLiteral(VORN_INI_KEY_WRITER), {path, prefixes[i], QString::number(kEach)});
        ASSERT_TRUE(writers[i].waitForStarted());
    }
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(120000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.readSection(QStringLiteral("Keys")).size(), 2 * kEach);
    for (const QString& prefix : prefixes)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(ini.readInteger(QStringLiteral("Keys"), prefix + QString::number(i), -1), i) << qPrintable(prefix) << i;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Vorn.ini")});
}

} // namespace
} // namespace ini_crash_test

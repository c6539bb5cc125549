#include "platform/files/RunTempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;

namespace run_temp_dir_test {

TEST(RunTempDir, EachRunHasItsOwnFolderRemovedAtTheEnd)
{
    QString firstPath;
    {
        const RunTempDir first;
        const RunTempDir second;
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(QFileInfo(first.path()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());

        firstPath = first.path();
        QFile index(QDir(firstPath).filePath(QStringLiteral("index2.cdx")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("x");
    }
    EXPECT_FALSE(QFileInfo::exists(firstPath));
}

// A killed run leaves its folder behind: the next run removes it, and only it.
TEST(RunTempDir, FoldersOfRunsThatAreGoneAreRemovedByTheNextRun)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto folder = [&](const QString& name, const QByteArray& owner) {
        const QString path = QDir(temp.path()).filePath(name);
        QDir().mkpath(path);
        QFile index(QDir(path).filePath(QStringLiteral("index2.cdx")));
        index.open(QIODevice::WriteOnly);
        if (!owner.isNull()) {
            QFile file(QDir(path).filePath(QString::fromLatin1(RunTempDir::ownerFile)));
            file.open(QIODevice::WriteOnly);
            file.write(owner);
        }
        return path;
    };
    const QString killed = folder(QStringLiteral("vorn-killed"), QByteArray::number(std::numeric_limits<int>::max()));
    const QString running = folder(QStringLiteral("vorn-running"), QByteArray::number(QCoreApplication::applicationPid()));
    const QString unnamed = folder(QStringLiteral("vorn-unnamed"), QByteArray());
    const QString other = folder(QStringLiteral("other-killed"), QByteArray::number(std::numeric_limits<int>::max()));
    {
        const RunTempDir next;
        ASSERT_TRUE(next.isValid());
        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_TRUE(QFileInfo::exists(running)) << "another run of the program still works there";
        EXPECT_TRUE(QFileInfo::exists(unnamed)) << "a folder without its owner is not ours to judge";
        EXPECT_TRUE(QFileInfo::exists(other));
        EXPECT_TRUE(QFileInfo::exists(QDir(next.path()).filePath(QString::fromLatin1(RunTempDir::ownerFile))));
    }
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

} // namespace run_temp_dir_test

#include "platform/files/RunTempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vorn;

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

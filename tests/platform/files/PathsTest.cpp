/*
 * Checks path joining, case-blind lookup, naming of new files, removal by pattern and free space
 * against real files in a temporary folder. A test lays out names in one spelling, asks for them
 * in another, and compares the answer with the spelling on disk. Tables hold paths relative to the
 * root, which the fixture turns into full ones. gtest builds a new fixture for every test, so no
 * files carry over between them.
 */
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace paths_test {
namespace {

// A folder laid out as the program's folders are, names spelt in mixed case.
class PathsTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so nothing is written when the
    // folder could not be made.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Makes the parent folders first, since QFile creates a file but not the folders above it. A
    // failed ASSERT leaves this helper alone; the calling test runs on, marked as failed.
    void touch(const QString& relativePath) const
    {
        const QString full = root.filePath(relativePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath()));
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << full.toStdString();
    }
    void makeDir(const QString& relativePath) const { ASSERT_TRUE(QDir(root.path()).mkpath(relativePath)); }
    // An empty path stays empty, so a table row for "not found" compares equal to the empty string
    // the lookup returns.
    QString full(const QString& relativePath) const { return relativePath.isEmpty() ? QString() : root.filePath(relativePath); }
    QStringList remaining() const
    {
        return QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir root;
};

// The rows cover a folder without a closing slash, one with it, where the slash is not doubled,
// and an absolute name, which replaces the folder altogether.
TEST(Paths, JoinPath)
{
    struct Case { QString folder; QString name; QString expected; };
    const Case cases[] = {
        {QStringLiteral("/opt/vorn"), QStringLiteral("Vorn.ini"), QStringLiteral("/opt/vorn/Vorn.ini")},
        {QStringLiteral("/opt/vorn/"), QStringLiteral("KLADR/region.dbf"), QStringLiteral("/opt/vorn/KLADR/region.dbf")},
        {QStringLiteral("/opt/vorn"), QStringLiteral("/tmp/index2.cdx"), QStringLiteral("/tmp/index2.cdx")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.expected) << c.name.toStdString();
}

TEST_F(PathsTest, FindsFilesAndFoldersWhateverTheirCase)
{
    touch(QStringLiteral("KLADR/Region.DBF"));
    touch(QStringLiteral("Vorn.ini"));
    touch(QStringLiteral("DataBase/анкета.dbf"));
    makeDir(QStringLiteral("ETALON"));

    struct Case { QString asked; QString found; };
    // Each part of the path is matched on its own: "Kladr//REGION.dbf" loses the doubled slash and
    // becomes KLADR/Region.DBF. The last row goes through a file as if it were a folder and finds
    // nothing.
    const Case cases[] = {
        {QStringLiteral("vorn.ini"), QStringLiteral("Vorn.ini")},
        {QStringLiteral("VORN.INI"), QStringLiteral("Vorn.ini")},
        {QStringLiteral("etalon"), QStringLiteral("ETALON")},
        {QStringLiteral("kladr/region.dbf"), QStringLiteral("KLADR/Region.DBF")},
        {QStringLiteral("Kladr//REGION.dbf"), QStringLiteral("KLADR/Region.DBF")},
        {QStringLiteral("database/АНКЕТА.DBF"), QStringLiteral("DataBase/анкета.dbf")},
        {QStringLiteral("missing.dbf"), QString()},
        {QStringLiteral("kladr/street.dbf"), QString()},
        {QStringLiteral("Vorn.ini/region.dbf"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findExisting(root.path(), c.asked), full(c.found)) << c.asked.toStdString();

    EXPECT_EQ(findExisting(QString(), root.filePath(QStringLiteral("KLADR/REGION.DBF"))),
              root.filePath(QStringLiteral("KLADR/Region.DBF")));
    EXPECT_EQ(findExisting(root.filePath(QStringLiteral("absent")), QStringLiteral("Vorn.ini")), QString());
}

TEST_F(PathsTest, ExactSpellingWinsOverOtherSpellings)
{
    // Two names that differ in case alone need a case-sensitive file system; elsewhere the second
    // call would open the first file again.
    touch(QStringLiteral("num.dbf"));
    touch(QStringLiteral("NUM.DBF"));
    EXPECT_EQ(findExisting(root.path(), QStringLiteral("num.dbf")), full(QStringLiteral("num.dbf")));
    EXPECT_EQ(findExisting(root.path(), QStringLiteral("NUM.DBF")), full(QStringLiteral("NUM.DBF")));
    // With no exact match either file is a right answer, so the test asks just for some result.
    EXPECT_FALSE(findExisting(root.path(), QStringLiteral("Num.Dbf")).isEmpty());
}

TEST_F(PathsTest, NewFilesKeepExistingSpellingOrGetTheirOwn)
{
    touch(QStringLiteral("VORN.INI"));
    makeDir(QStringLiteral("Kladr"));

    // Existing parts take the spelling on disk and the rest stay as asked: KLADR/street.dbf goes
    // into the present Kladr, while neither part of TEMP/spisok.dbf exists and both are kept.
    struct Case { QString asked; QString expected; };
    const Case cases[] = {
        {QStringLiteral("Vorn.ini"), QStringLiteral("VORN.INI")},
        {QStringLiteral("Vorn_gorv.ini"), QStringLiteral("Vorn_gorv.ini")},
        {QStringLiteral("KLADR/street.dbf"), QStringLiteral("Kladr/street.dbf")},
        {QStringLiteral("TEMP/spisok.dbf"), QStringLiteral("TEMP/spisok.dbf")},
        {QStringLiteral("ARHIV"), QStringLiteral("ARHIV")},
        {QStringLiteral("НОВЫЙ.DBF"), QStringLiteral("НОВЫЙ.DBF")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathForNew(root.path(), c.asked), full(c.expected)) << c.asked.toStdString();
}

TEST_F(PathsTest, RemoveMatchingIgnoresCaseAndSparesFolders)
{
    for (const char* name : {"a.cdx", "B.CDX", "c.Cdx", "spisok.dbf", "spisok.mdx", "kladr.MDX",
                             "KLADR1.mdx", "street.mdx", "index.cdx.bak"})
        touch(QString::fromLatin1(name));
    makeDir(QStringLiteral("old.cdx"));

    // The three are a.cdx, B.CDX and c.Cdx. The pattern must cover the whole name, so
    // index.cdx.bak stays, and old.cdx stays because it is a folder.
    EXPECT_EQ(removeMatching(root.path(), QStringLiteral("*.cdx")), 3);
    // The star may stand for nothing, so kladr.MDX counts along with KLADR1.mdx.
    EXPECT_EQ(removeMatching(root.path(), QStringLiteral("kladr*.mdx")), 2);
    EXPECT_EQ(remaining(), (QStringList{QStringLiteral("index.cdx.bak"), QStringLiteral("old.cdx"),
                                        QStringLiteral("spisok.dbf"), QStringLiteral("spisok.mdx"),
                                        QStringLiteral("street.mdx")}));
    EXPECT_EQ(removeMatching(root.filePath(QStringLiteral("absent")), QStringLiteral("*.*")), 0);
}

TEST_F(PathsTest, FreeSpaceOfExistingAndFuturePaths)
{
    const std::optional<qint64> here = freeSpace(root.path());
    ASSERT_TRUE(here.has_value());
    EXPECT_GT(*here, 0);
    // A folder still to be created is on the volume of its nearest existing parent.
    const std::optional<qint64> future = freeSpace(root.filePath(QStringLiteral("ARHIV/2010/a.arj")));
    ASSERT_TRUE(future.has_value());
    EXPECT_GT(*future, 0);
}

} // namespace
} // namespace paths_test

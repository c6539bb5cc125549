#include "platform/files/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vorn;

namespace atomic_file_test {
namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }

    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static mode_t modeOf(const QString& file)
    {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_mode & 07777;
    }

    QTemporaryDir m_dir;
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeKeepingItsModeAndLink)
{
    const QString target = path(QStringLiteral("Vorn.ini"));
    write(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);

    // Written row by row, as a packed table is.
    AtomicFile rows(target);
    ASSERT_TRUE(rows.open());
    QByteArray expected;
    for (int i = 0; i < 100'000; ++i) {
        const QByteArray row = QByteArray::number(i) + '\n';
        ASSERT_TRUE(rows.write(row));
        expected += row;
    }
    EXPECT_EQ(read(target), "new") << "nothing shows before the commit";
    ASSERT_TRUE(rows.commit());
    EXPECT_EQ(read(target), expected);

    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("link.ini"))));
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("link.ini")), "through"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.ini"))).isSymLink());
    EXPECT_EQ(read(target), "through");
    EXPECT_EQ(files(), (QStringList{QStringLiteral("Vorn.ini"), QStringLiteral("link.ini")}));
}

// Every way a disk fills up — in a small write that waits for the commit, in a big one, at
// once — fails with the cause in the user's words and leaves the old file alone.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileAndSaysSo)
{
    const QString target = path(QStringLiteral("PFR.XML"));
    write(target, "old contents");
    for (const qsizetype size : {qsizetype(2000), qsizetype(600'000)}) {
        const QString failure = test::withFileSizeLimit(1000, [&] {
            QString error;
            return writeFileAtomically(target, QByteArray(size, 'x'), &error) ? QStringLiteral("written") : error;
        });
        EXPECT_EQ(failure, QStringLiteral("Недостаточно места на диске")) << size;
        EXPECT_EQ(read(target), "old contents") << size;
        EXPECT_EQ(files(), QStringList{QStringLiteral("PFR.XML")}) << size;
    }

    QString error;
    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("no/such/folder/a.xml")), "x", &error));
    EXPECT_EQ(error, QStringLiteral("Нет такого файла или каталога"));
}

} // namespace
} // namespace atomic_file_test

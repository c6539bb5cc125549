/*
 * Checks that ArjListing reads the names, sizes and types held in an ARJ archive and refuses one
 * that is damaged or cut. One archive is made by the real arj, the others by storedArj, which can
 * hold names the archiver would not write. Where arj is installed it also tests the hand-made
 * archive, so the fixture is checked along with the reader.
 */
#include "shell/bases/ArjListing.h"
#include "tests/shell/bases/ArjFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::arj_listing_test {
namespace {

class ArjListingTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Replaces whatever the file held and returns its full path. The file is closed on return, so
    // a reader started next finds all the bytes.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static QStringList names(const ArjListing& listing)
    {
        QStringList out;
        for (const ArjListing::Entry& entry : listing.entries())
            out << entry.name;
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(ArjListingTest, TheCrcIsTheCommonOne)
{
    EXPECT_EQ(arjCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(arjCrc32(""), 0u);
}

TEST_F(ArjListingTest, ListsWhatTheArchiverStored)
{
    const QString arj = arjProgram();
    if (arj.isEmpty())
        GTEST_SKIP() << "arj is not installed";
    // 5000 equal bytes pack small, so the size checked below cannot be the packed one taken by
    // mistake.
    write(u"a.dbf"_s, QByteArray(5000, 'a'));
    write(u"SPISOK.DBF"_s, "spisok");
    write(u"Vorn.ini"_s, "[Rekviz]\r\n");
    QDir(dir.path()).mkpath(u"out"_s);
    QProcess run;
    run.setWorkingDirectory(dir.path());
    // The files are given by full path, and -e stores their names alone; -y answers arj's
    // questions, as nobody sits at the process. arj adds the extension to out/base itself.
    run.start(arj, {u"a"_s, u"-y"_s, u"-e"_s, path(u"out/base"_s), path(u"a.dbf"_s), path(u"SPISOK.DBF"_s),
                    path(u"Vorn.ini"_s)});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    ArjListing listing;
    ASSERT_TRUE(listing.read(path(u"out/base.arj"_s))) << listing.error().toStdString();
    EXPECT_EQ(names(listing), (QStringList{u"a.dbf"_s, u"SPISOK.DBF"_s, u"Vorn.ini"_s}));
    EXPECT_EQ(listing.entries().first().originalSize, 5000);
    for (const ArjListing::Entry& entry : listing.entries()) {
        EXPECT_EQ(entry.fileType, 0);
        EXPECT_EQ(entry.flags & ArjListing::garbled, 0);
    }
}

TEST_F(ArjListingTest, ListsEntriesWrittenByHandAsTheyAreStored)
{
    const QString archive = write(u"hand.arj"_s, storedArj({{"../evil.dbf", "evil"}, {"sub/x.dbf", "x"},
                                                            {"folder", {}, 3}, {"spisok.dbf", "rows"}}));
    ArjListing listing;
    ASSERT_TRUE(listing.read(archive)) << listing.error().toStdString();
    EXPECT_EQ(names(listing), (QStringList{u"../evil.dbf"_s, u"sub/x.dbf"_s, u"folder"_s, u"spisok.dbf"_s}));
    EXPECT_EQ(listing.entries().at(2).fileType, 3);
    EXPECT_EQ(listing.entries().at(3).originalSize, 4);

    // The archiver itself takes the hand-written archive for a sound one.
    const QString arj = arjProgram();
    // Only this last part needs arj, so without it the test ends here as passed, not as skipped.
    if (arj.isEmpty())
        return;
    QProcess test;
    test.start(arj, {u"t"_s, archive});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAll().toStdString();
}

TEST_F(ArjListingTest, RefusesWhatIsNoSoundArchive)
{
    const QByteArray sound = storedArj({{"a.dbf", "aaaa"}, {"b.dbf", "bbbb"}});
    QByteArray badHeader = sound;
    badHeader[sound.indexOf("b.dbf")] = 'c'; // the name no longer matches its header's CRC
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // An entry's name starts 34 bytes into its header: 2 of mark, 2 of size, 30 fixed. Cutting 34
    // before a.dbf therefore leaves just the main header. Cutting 6 from the end takes the 4-byte
    // end mark and two of the bytes bbbb.
    const Case cases[] = {
        {"empty", {}},
        {"not an archive", "PK\x03\x04 something else"},
        {"only the main header", sound.left(sound.indexOf("a.dbf") - 34)},
        {"cut inside a header", sound.left(sound.indexOf("b.dbf"))},
        {"cut inside the data", sound.left(sound.size() - 6)},
        {"without its end", sound.left(sound.size() - 4)},
        {"a header changed", badHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArjListing listing;
        EXPECT_FALSE(listing.read(write(u"bad.arj"_s, c.bytes)));
        EXPECT_FALSE(listing.error().isEmpty());
        // In the last four cases a.dbf itself is whole, yet a failed read must not hand out the
        // entries it met before the fault.
        EXPECT_TRUE(listing.entries().isEmpty());
    }
    ArjListing missing;
    EXPECT_FALSE(missing.read(path(u"missing.arj"_s)));
}

} // namespace
} // namespace vorn::test::arj_listing_test

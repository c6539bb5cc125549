/*
 * Follows a run's temporary folder from creation to removal, including what a killed run leaves
 * behind. Creating a RunTempDir also sweeps the temporary folder for runs whose owner process is
 * gone, and removes the half-written files noted there. Two tests point TMPDIR at a private folder
 * so that the sweep meets planted folders, and put the variable back afterwards. The folder set by
 * strayFiles::noteIn is shared by the whole process: AtomicFile leaves its notes there until
 * another is set.
 */
#include "platform/files/RunTempDir.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/StrayFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn;

namespace run_temp_dir_test {

TEST(RunTempDir, EachRunHasItsOwnFolderRemovedAtTheEnd)
{
    // Kept outside the block, because the path is needed after the object that owns the folder is
    // gone.
    QString firstPath;
    {
        const RunTempDir first;
        const RunTempDir second;
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(QFileInfo(first.path()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());

        firstPath = first.path();
        // A file inside shows that the folder goes with its contents; a plain rmdir would fail on
        // it.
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
    // An unset variable comes back as a null array and an empty one as an empty array, so the end
    // of the test can tell unsetting from restoring.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Plants a folder as a run would leave it. The owner is a process number in decimal text; a
    // null array leaves the owner file out.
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
    // 2147483647 lies far above the process numbers Linux gives out, so no live process can have
    // it.
    const QString killed = folder(QStringLiteral("vorn-killed"), QByteArray::number(std::numeric_limits<int>::max()));
    const QString running = folder(QStringLiteral("vorn-running"), QByteArray::number(QCoreApplication::applicationPid()));
    const QString unnamed = folder(QStringLiteral("vorn-unnamed"), QByteArray());
    // Its owner is just as dead, but the name lacks the "vorn-" prefix, so the sweep must pass it
    // by.
    const QString other = folder(QStringLiteral("other-killed"), QByteArray::number(std::numeric_limits<int>::max()));
    {
        const RunTempDir next;
        ASSERT_TRUE(next.isValid());
        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_TRUE(QFileInfo::exists(running)) << "another run of the program still works there";
        EXPECT_TRUE(QFileInfo::exists(unnamed)) << "a folder without its owner is not ours to judge";
        EXPECT_TRUE(QFileInfo::exists(other));
        // The new folder carries its own owner file, by which a later run can judge it.
        EXPECT_TRUE(QFileInfo::exists(QDir(next.path()).filePath(QString::fromLatin1(RunTempDir::ownerFile))));
    }
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

// A run killed while it wrote a file under its temporary "~" name leaves that file in the
// user's folder: the next run removes it, and none of the user's files, whatever their names.
TEST(RunTempDir, AFileAKilledRunWasWritingGoesWithTheNextRun)
{
    QTemporaryDir temp;
    QTemporaryDir out;
    ASSERT_TRUE(temp.isValid() && out.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QDir user(out.path());
    // Both names end in "~" as a temporary file's does, so a sweep that went by name instead of by
    // note would delete them.
    for (const QString& name : {QStringLiteral("PFR-700-Y-2010.XML.k3j9~"), QStringLiteral("notes~")}) {
        QFile file(user.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    const QString run = QDir(temp.path()).filePath(QStringLiteral("vorn-stopped"));
    ASSERT_TRUE(QDir().mkpath(run));

    // A real child process is needed: a kill within this one would end the test program too.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        QFile owner(QDir(run).filePath(QString::fromLatin1(RunTempDir::ownerFile)));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(::getpid()));
        owner.close();
        // Must come before the packet is opened, since the note is made while the file is being
        // written.
        strayFiles::noteIn(run);
        AtomicFile packet(user.filePath(QStringLiteral("PFR-700-Y-2010-ORG-000-000-000000-DCK-00001-DPT-000000-DCK-00000.XML")));
        // SIGKILL cannot be caught, so no destructor runs and both the file and its note stay. If
        // opening or writing fails, the child leaves with code 1 and the parent's signal check
        // fails.
        if (packet.open() && packet.write("<?xml version=\"1.0\""))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // Besides fetching the status, this reaps the child; until then its process number would still
    // be in use.
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed midway";
    // The user's two files and the packet under its temporary name.
    ASSERT_EQ(user.entryList(QDir::Files).size(), 3) << "it left its file behind";

    {
        const RunTempDir next;
        // QDir sorts without regard to case by default, hence "notes~" before "PFR".
        EXPECT_EQ(user.entryList(QDir::Files), (QStringList{QStringLiteral("notes~"), QStringLiteral("PFR-700-Y-2010.XML.k3j9~")}));
        EXPECT_FALSE(QFileInfo::exists(run));
    }
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

// A file written whole leaves no note behind; one being written is noted by its own name.
TEST(RunTempDir, OnlyAFileBeingWrittenIsNoted)
{
    QTemporaryDir run;
    QTemporaryDir out;
    ASSERT_TRUE(run.isValid() && out.isValid());
    strayFiles::noteIn(run.path());
    const QString target = QDir(out.path()).filePath(QStringLiteral("packet.xml"));
    ASSERT_TRUE(writeFileAtomically(target, "<whole/>"));
    EXPECT_TRUE(QDir(run.path()).entryList(QDir::Files).isEmpty());
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.open());
        const QStringList notes = QDir(run.path()).entryList(QDir::Files);
        ASSERT_EQ(notes.size(), 1);
        QFile note(QDir(run.path()).filePath(notes.first()));
        ASSERT_TRUE(note.open(QIODevice::ReadOnly));
        const QString noted = QFile::decodeName(note.readAll());
        // The temporary name is the target's with a dot, some middle part and a closing "~", in
        // the same folder as the target.
        EXPECT_TRUE(noted.startsWith(target + u'.') && noted.endsWith(u'~')) << noted.toStdString();
        EXPECT_TRUE(QFileInfo::exists(noted));
    }
    EXPECT_TRUE(QDir(run.path()).entryList(QDir::Files).isEmpty()) << "a file dropped takes its note";
    // The setting outlives this test while its folder does not, so it is cleared for the tests
    // that follow.
    strayFiles::noteIn({});
}

} // namespace run_temp_dir_test

/*
 * Puts a packet file through the check with a checker folder and looks at what the user gets:
 * message boxes, the busy lock and log viewers in the export window. The fixture lays out the
 * checker folder and names it in the program settings; the tests then install a shell script in
 * the program's place, a shared library with its mark file, or both. Answers to the boxes are
 * queued before the check runs, and the script and the library leave notes in the checker folder
 * that tell how they were called. The last test takes the folder lookup alone, without windows.
 */
#include "export2010/CheckPacket.h"
#include "export2010/Checker.h"
#include "export2010/PacketBoxes.h"
#include "export2010/PacketFile.h"
#include "export2010/View_html.h"
#include "platform/text/Codepage.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::check_packet_test {
namespace {

const QString kNoChecker = u"Не указан или неправильно указан каталог для\rпрограммы проверки XML-файлов CheckXML.exe!\r"
                           u"Для выбора каталога с программой CheckXML\rнеобходимо зайти в режим \"Настройки программы\"."_s;
const QString kNotWritten = u"Прежде чем проверять пачки\rих необходимо записать в файлы!"_s;
const QString kNoProgramLog = u"Не найден файл с результатами проверки!\rВозможно вы используете программу CheckXML\r"
                              u"версии ранее чем от 31.12.2008г."_s;
// The second count is 2^32 - 1, the largest an unsigned 32-bit number holds: printed as a signed
// one it would read -1, so the text proves the counts stay unsigned.
const QString kCounts = u"Результат проверки пачки\rОшибок:2\rПредупреждений:4294967295\rОткрыть журнал проверки?"_s;

// The checker program as the check runs it: it notes its arguments and working folder and
// leaves the log page the test put beside it.
const QByteArray kProgramWritingTheLog = R"(#!/bin/sh
{ echo "$#"; printf '%s\n' "$@"; pwd -P; } > called.txt
name=$(basename "$1")
mkdir -p LOG
cp page.html "LOG/${name%.*}-LOG.HTML"
)";
// An old version of it, which leaves no log.
const QByteArray kProgramWithoutLog = "#!/bin/sh\necho \"$1\" > called.txt\n";

// A file that cannot be opened reads as empty, so a missing note shows up as a failed comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the function returns, so a program started afterwards finds all the
// bytes on disk.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PacketCheck : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(checker));
        ASSERT_TRUE(QDir().mkpath(packets));
        // The registration number becomes part of the packet's file name, which the first test
        // spells out in full.
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Reg_num"_s, u"087-001-000123"_s));
        useChecker(checker);
        // The log the program leaves: a page of the checker's own code page.
        ASSERT_TRUE(writeAll(QDir(checker).filePath(u"page.html"_s),
                             encode(u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                    u"charset=windows-1251\"></head><body><p>Ошибок нет</p></body></html>"_s,
                                    Codepage::Cp1251)));
        exportWindow.setGeometry(0, 0, 800, 508);
        // A child widget counts as visible only while its window is shown, and the viewers are
        // children of this one.
        exportWindow.show();
    }

    // The check looks the folder up anew each time it runs, so a test may change it between two
    // checks.
    void useChecker(const QString& folder)
    {
        ASSERT_TRUE(base.programIni().writeString(u"Memory"_s, u"CheckXML"_s, folder));
    }

    // Packet 7 of 2010 as "Запись пачек в файлы" named it in the packet folder.
    QString writePacket()
    {
        // The name comes from the same TPacketFile the export uses, so the check gets the path the
        // export would give. QFile::copy does not overwrite: one call per test.
        const QString path = writtenPacketFile(packetFile, packets, u"2010"_s, 7);
        EXPECT_TRUE(QFile::copy(test::fixture(u"export2010/packet-golden.xml"_s), path));
        return path;
    }

    void installProgram(const QByteArray& script, const QString& name = u"CheckXML.exe"_s)
    {
        const QString path = QDir(checker).filePath(name);
        ASSERT_TRUE(writeAll(path, script));
        // The execute bit is added to the permissions the new file already has; without it the
        // system refuses to start the script.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
    }

    // The library is taken into account only with CPSNXML.exe beside it, whose content does not
    // matter here. QFile::copy fails on an existing target, so an earlier library has to be
    // removed first.
    void installLibrary(const QString& built)
    {
        ASSERT_TRUE(QFile::copy(built, QDir(checker).filePath(u"CPSNXML.dll"_s)));
        ASSERT_TRUE(writeAll(QDir(checker).filePath(u"CPSNXML.exe"_s), "MZ"));
    }

    QString log(const QString& packet) const
    {
        // Only the last extension goes: packet.XML gives LOG/packet-LOG.HTML. The script cuts the
        // name by the same rule, so both point to one file.
        return QDir(checker).filePath(u"LOG/"_s + QFileInfo(packet).completeBaseName() + u"-LOG.HTML"_s);
    }

    // Hidden viewers are found too, so an empty list proves that a viewer was destroyed and not
    // merely hidden.
    QList<TfView_html*> viewers() const { return exportWindow.findChildren<TfView_html*>(); }

    void check(const QString& packet) { checkWrittenPacket(packet, &exportWindow, lock); }

    // A space and Cyrillic letters in the folders: nothing passes through a shell.
    const QString checker = QDir(ui.programDir()).filePath(u"Программа ПФР/CheckXML"_s);
    const QString packets = QDir(ui.programDir()).filePath(u"Пачки 2010"_s);
    // Members are built in this order and destroyed in reverse: the window has to outlive the
    // boxes that point to it, and the boxes the TPacketFile that was given them.
    QWidget exportWindow{ui.host().centralWidget()};
    PacketBoxes dialogs{&exportWindow};
    TPacketFile packetFile{base.databaseIni(), base.programIni(), base.programPath(), u"1.37"_s, dialogs};
    // Each call of the lock is noted. {true, false} means it was taken once and released once; an
    // empty list means that it was not touched.
    QList<bool> locks;
    BusyLock lock = [this](bool busy) { locks.append(busy); };
};

TEST_F(PacketCheck, TheProgramChecksThePacketAndItsLogIsShown)
{
    installProgram(kProgramWritingTheLog);
    const QString packet = writePacket();
    EXPECT_EQ(QFileInfo(packet).fileName(),
              u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000.XML"_s);

    // The check comes back after the program has ended and its log is open, so the results are
    // read below without waiting.
    check(packet);
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(locks, (QList<bool>{true, false}));

    // One argument, the packet's full name as it is, run in the checker's folder.
    const QStringList called = QString::fromUtf8(readAll(QDir(checker).filePath(u"called.txt"_s))).split(u'\n');
    // The script writes the number of its arguments, then each argument on a line, then its
    // folder. A path split at its spaces would raise the number above 1. The script prints the
    // folder with links resolved, hence canonicalPath; mid() drops the empty piece after the last
    // line break.
    EXPECT_EQ(called.mid(0, 3), (QStringList{u"1"_s, packet, QDir(checker).canonicalPath()}));

    ASSERT_EQ(viewers().size(), 1);
    TfView_html* viewer = viewers().constFirst();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->pos(), QPoint(0, 0));
    EXPECT_EQ(viewer->LogFileName, QDir(checker).filePath(
        u"LOG/PFR-700-Y-2010-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000-LOG.HTML"_s));
    // The page is stored in Windows-1251 and names that charset in its head, so readable Cyrillic
    // here shows that it was decoded accordingly.
    EXPECT_EQ(viewer->WebBrowser1->toPlainText(), u"Ошибок нет"_s);
    // For a packet's log the label sets a space between the folder and the file name. A log of
    // another name gets two spaces before its unbroken path, as the viewer's own test below shows.
    EXPECT_EQ(viewer->RzLabel2->text(), u"Файл журнала проверки: "_s + checker + u"/LOG/ "_s
                                            + u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000-LOG.HTML"_s);

    // "Печать" previews the page at once, without asking for a printer.
    ui.boxes().push(0);
    testing::UiHarness::click(viewer, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"QPrintPreviewDialog"_s);
    EXPECT_EQ(ui.boxes().lastText(), viewer->LogFileName);

    testing::UiHarness::click(viewer, u"RzBitBtn1"_s);
    // The viewer goes away through the event loop, which has to run before the list is read again.
    testing::UiHarness::settle();
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_EQ(openWindow<TfView_html>(), nullptr);
}

TEST_F(PacketCheck, ThePrintPreviewHoldsTheLogsPages)
{
    ASSERT_TRUE(QDir().mkpath(QDir(checker).filePath(u"LOG"_s)));
    ASSERT_TRUE(writeAll(log(u"packet.XML"_s), "<html><body><p>Library log</p></body></html>"));
    // The viewer is opened directly on a hand-made log; no checker takes part.
    TfView_html* viewer = TfView_html::open(&exportWindow, log(u"packet.XML"_s));

    // Stays 0 if no preview widget turns up in the box, which fails the expectation at the end.
    int pages = 0;
    setBoxResponder([&pages](const BoxRequest& request) {
        auto* preview = request.box->findChild<QPrintPreviewWidget*>();
        if (preview != nullptr) {
            // The widget has pages to count only after the preview has been generated, so that is
            // forced before asking.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return 0;
    });
    testing::UiHarness::click(viewer, u"RzBitBtn2"_s);
    EXPECT_EQ(pages, 1);
}

TEST_F(PacketCheck, AProgramThatLeavesNoLogOrDoesNotStartIsToldApart)
{
    const QString packet = writePacket();
    struct Case {
        const char* what;
        QByteArray script;
        bool executable;
        QString message;
    };
    // The message names the program as it is spelled on disk, checkxml.EXE, and not by its usual
    // name.
    const QString notStarted = u"Программа проверки\r"_s + QDir(checker).filePath(u"checkxml.EXE"_s)
                               + u"\rне запускается: программы Windows\rв этой системе не работают."_s;
    // The second case fails for want of the execute bit, the third has the bit but content the
    // system cannot run. Both have to end in the same message, unlike a program that ran and left
    // no log.
    const Case cases[] = {
        {"older version", kProgramWithoutLog, true, kNoProgramLog},
        {"not executable", "MZ\x90", false, notStarted},
        {"no program of this system", "MZ\x90", true, notStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing into an existing file keeps its permissions: without the removal the execute bit
        // of the first case would carry over to the second.
        QFile::remove(QDir(checker).filePath(u"checkxml.EXE"_s));
        ASSERT_TRUE(writeAll(QDir(checker).filePath(u"checkxml.EXE"_s), c.script));
        if (c.executable) {
            ASSERT_TRUE(QFile::setPermissions(QDir(checker).filePath(u"checkxml.EXE"_s),
                                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The list grows with each check, so it starts afresh to show this case's calls alone.
        locks.clear();
        ui.boxes().push(box::accept);
        check(packet);
        EXPECT_TRUE(ui.boxes().lastText().startsWith(c.message)) << ui.boxes().lastText().toStdString();
        // The lock is released also when the program never started; otherwise the export window
        // would stay busy.
        EXPECT_EQ(locks, (QList<bool>{true, false}));
        EXPECT_TRUE(viewers().isEmpty());
    }
}

TEST_F(PacketCheck, NothingRunsWithoutAWrittenPacketOrAChecker)
{
    // A working checker is in place, so in the first loop nothing but the packet's name can stop
    // the check.
    installProgram(kProgramWritingTheLog);
    const QString packet = writePacket();

    // No packet row, another year chosen since the write, another folder.
    const QString unwritten[] = {
        writtenPacketFile(packetFile, packets, u"2010"_s, std::nullopt),
        writtenPacketFile(packetFile, packets, u"2011"_s, 7),
        writtenPacketFile(packetFile, ui.programDir(), u"2010"_s, 7),
    };
    for (const QString& name : unwritten) {
        ui.boxes().push(box::accept);
        check(name);
        EXPECT_EQ(ui.boxes().lastText(), kNotWritten) << name.toStdString();
    }

    const QString folderWithOthers = QDir(ui.programDir()).filePath(u"others"_s);
    ASSERT_TRUE(QDir().mkpath(folderWithOthers));
    ASSERT_TRUE(writeAll(QDir(folderWithOthers).filePath(u"CPSNXML.dll"_s), "MZ"));
    // mkpath makes a folder of this name: finding the name is not enough, it has to be a file.
    ASSERT_TRUE(QDir().mkpath(QDir(folderWithOthers).filePath(u"CheckXML.exe"_s)));
    const QString notCheckers[] = {
        QString(),
        u"C:\\Program Files\\CheckXML"_s,
        QDir(ui.programDir()).filePath(u"absent"_s),
        folderWithOthers, // the library without its mark, and a folder named as the program
        u"Программа ПФР/CheckXML"_s, // a relative folder
    };
    // Now the packet is good and the folder is at fault. The last entry is the tail of the real
    // checker's path, so it would lead there if it were resolved against the program's folder.
    for (const QString& folder : notCheckers) {
        useChecker(folder);
        ui.boxes().push(box::accept);
        check(packet);
        EXPECT_EQ(ui.boxes().lastText(), kNoChecker) << folder.toStdString();
    }
    // Both refusals come before the lock is taken, so the window does not flicker into its busy
    // state.
    EXPECT_TRUE(locks.isEmpty());
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(checker).filePath(u"called.txt"_s)));
}

TEST_F(PacketCheck, TheLibraryReportsItsCountsAndOffersTheLog)
{
    installLibrary(QStringLiteral(VORN_FAKE_CHECKER_LIBRARY));
    const QString packet = writePacket();

    // The box with the counts asks whether to open the log. Cancel leaves the viewer out, though
    // the library has done its work by then.
    ui.boxes().push(box::cancel);
    check(packet);
    EXPECT_EQ(ui.boxes().texts(), QStringList{kCounts});
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_EQ(locks, (QList<bool>{true, false}));
    // One call of each function, in this order: the folder is handed over with a slash at its end,
    // the packet with its full path, and the library is freed last.
    EXPECT_EQ(QString::fromUtf8(readAll(QDir(checker).filePath(u"calls.txt"_s))),
              u"init "_s + checker + u"/\nvalidate "_s + packet + u"\nfree\n"_s);

    // Only the library: no word about the program.
    ui.boxes().forgetShown();
    ui.boxes().push(box::accept);
    check(packet);
    EXPECT_EQ(ui.boxes().texts(), QStringList{kCounts});
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewers().constFirst()->LogFileName, log(packet));
    EXPECT_EQ(viewers().constFirst()->WebBrowser1->toPlainText(), u"Library log"_s);
}

TEST_F(PacketCheck, WithBothTheLibraryComesFirstAndEachLogGetsAViewer)
{
    installLibrary(QStringLiteral(VORN_FAKE_CHECKER_LIBRARY));
    installProgram(kProgramWritingTheLog);
    const QString packet = writePacket();

    // One answer is enough for two logs: the library asks before it shows its log, the program's
    // log opens unasked.
    ui.boxes().push(box::accept);
    check(packet);
    EXPECT_EQ(ui.boxes().texts(), QStringList{kCounts});
    const QList<TfView_html*> shown = viewers();
    ASSERT_EQ(shown.size(), 2);
    // Both viewers name the same file, yet their texts differ: the first keeps the page it loaded
    // before the program wrote over it.
    EXPECT_EQ(shown[0]->LogFileName, shown[1]->LogFileName);
    // The program's log replaced the library's, and its viewer lies over the first.
    EXPECT_EQ(shown[0]->WebBrowser1->toPlainText(), u"Library log"_s);
    EXPECT_EQ(shown[1]->WebBrowser1->toPlainText(), u"Ошибок нет"_s);
    // childAt gives the topmost child at a point near the middle of the 800 by 508 window, so the
    // second viewer or a widget within it must be what lies there.
    EXPECT_TRUE(shown[1]->isAncestorOf(exportWindow.childAt(400, 250)));
    EXPECT_EQ(openWindow<TfView_html>(), shown[1]);

    // Each "Выход" closes its own viewer.
    testing::UiHarness::click(shown[1], u"RzBitBtn1"_s);
    testing::UiHarness::settle();
    EXPECT_EQ(viewers(), QList<TfView_html*>{shown[0]});
}

TEST_F(PacketCheck, ALibraryThatCannotBeUsedIsToldAndTheProgramStillRuns)
{
    installProgram(kProgramWritingTheLog);
    const QString packet = writePacket();
    const QString library = QDir(checker).filePath(u"CPSNXML.dll"_s);
    const QString windowsLibrary = u"Библиотека программы проверки\r"_s + library
                                   + u"\rне загружается: библиотеки Windows\rв этой системе не работают."_s;
    struct Case {
        const char* what;
        QString built; // empty: a Windows library
        QString message;
    };
    const Case cases[] = {
        {"a Windows library", QString(), windowsLibrary},
        {"a function missing", QStringLiteral(VORN_FAKE_CHECKER_LIBRARY_INCOMPLETE),
         u"В библиотеке программы проверки\r"_s + library + u"\rнет функции cpsnFreeLib."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are cleared between cases, since installLibrary copies and a copy onto an
        // existing file fails.
        QFile::remove(library);
        QFile::remove(QDir(checker).filePath(u"CPSNXML.exe"_s));
        if (c.built.isEmpty()) {
            // The length 8 is given because the bytes contain zeros: without it the array would
            // end at the first one.
            ASSERT_TRUE(writeAll(library, QByteArray("MZ\x90\0\3\0\0\0", 8) + QByteArray(200, '\0')));
            ASSERT_TRUE(writeAll(QDir(checker).filePath(u"CPSNXML.exe"_s), "MZ"));
        } else {
            installLibrary(c.built);
        }
        ui.boxes().forgetShown();
        ui.boxes().push(box::accept);
        check(packet);
        // Exactly one box: the trouble with the library is told, and the program's run adds no
        // message of its own.
        EXPECT_EQ(ui.boxes().texts(), QStringList{c.message});
        // No function of it was called.
        EXPECT_FALSE(QFile::exists(QDir(checker).filePath(u"calls.txt"_s)));
        // The program's viewer follows.
        ASSERT_EQ(viewers().size(), 1);
        EXPECT_EQ(viewers().constFirst()->WebBrowser1->toPlainText(), u"Ошибок нет"_s);
        // Deleting the viewer takes it out of the window at once, so the next case counts from
        // none again.
        delete viewers().constFirst();
    }

    // The mark without the library.
    QFile::remove(library);
    ui.boxes().forgetShown();
    ui.boxes().push(box::accept);
    check(packet);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"В каталоге программы проверки нет\rбиблиотеки CPSNXML.dll!"_s});
}

TEST_F(PacketCheck, TheViewerTellsAMissingLogAndNamesAnyLog)
{
    // Nothing has been run and no LOG folder exists, so the viewer has to put its own text in
    // place of the page.
    const QString missing = log(u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00003-DPT-000000-DCK-00000.XML"_s);
    TfView_html* viewer = TfView_html::open(&exportWindow, missing);
    EXPECT_TRUE(viewer->WebBrowser1->toPlainText().startsWith(u"Файл не найден"_s));
    EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(missing));

    const QString other = QDir(checker).filePath(u"LOG/отчет.html"_s);
    // A second open makes another viewer and leaves the first in place, hence two at the end.
    viewer = TfView_html::open(&exportWindow, other);
    EXPECT_EQ(viewer->RzLabel2->text(), u"Файл журнала проверки:  "_s + other);
    EXPECT_EQ(viewers().size(), 2);
}

TEST(CheckerFolder, FindsItsFilesWhateverTheirCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder and file names differ in case from the usual spelling, which matters on a
    // case-sensitive file system: the lookup must return the names found on disk.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"log"_s));
    const auto touch = [&dir](const QString& name) { QFile(dir.filePath(name)).open(QIODevice::WriteOnly); };
    touch(u"checkxml.EXE"_s);
    touch(u"log/PACKET-log.html"_s);

    const CheckerFolder checker(dir.path());
    EXPECT_EQ(checker.program(), dir.filePath(u"checkxml.EXE"_s));
    // The file is empty and has no execute bit: its presence decides here, and whether it starts
    // is found out when it is run.
    EXPECT_TRUE(checker.runsProgram());
    EXPECT_FALSE(checker.runsLibrary());
    EXPECT_TRUE(checker.isChecker());
    EXPECT_TRUE(checker.isComplete());
    // The name without its last extension; the log in whatever case the checker wrote it.
    EXPECT_EQ(checker.logFor(u"/x/PACKET.XML"_s), dir.filePath(u"log/PACKET-log.html"_s));
    // No such log exists yet, so the usual ending -LOG.HTML is put after the name, but in the log
    // folder as found on disk. Of a.b.XML only .XML is dropped.
    EXPECT_EQ(checker.logFor(u"/x/a.b.XML"_s), dir.filePath(u"log/a.b-LOG.HTML"_s));
}

} // namespace
} // namespace vorn::check_packet_test

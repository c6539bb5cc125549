/*
 * Runs the main window through start-up, change of base, closing, settings, help and layout, all
 * on a throwaway program folder. The fixture prepares that folder, and start() builds a window on
 * it and hands over ownership, so a test decides when the window ends. A test usually lays out
 * files and queues box answers first, then starts, and checks the disk, the INI values and the
 * boxes shown. Starting again on the same folder after the window is gone stands for the next run
 * of the program. The tag catalogue is shared by the whole process, so tests that need a base
 * still unknown to the program clear it before starting.
 */
#include "shell/bases/InfBaz.h"
#include "foundation/boxes/Boxes.h"
#include "shell/main/Help.h"
#include "shell/main/Nastr.h"
#include "shell/main/Vorn_main.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/tables/TableCatalogue.h"
#include "foundation/tables/TableCheck.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Placement.h"
#include "tests/support/ui/UiHarness.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using vorn::testing::BoxAnswers;
using vorn::testing::DialogAnswers;
using vorn::testing::UiHarness;

namespace main_window_test {
namespace {

// Gives each test its own program folder. Tests keep the window in a local variable or a
// temporary, so it is destroyed before the folder is removed.
class MainWindow : public testing::Test {
protected:
    MainWindow()
    {
        // KLADR is made empty, and the start puts the address tables there. ETALON is filled from
        // the real program folder.
        QDir(folder.path()).mkpath(QStringLiteral("ETALON"));
        QDir(folder.path()).mkpath(QStringLiteral("KLADR"));
        const QDir etalon(QDir(vorn::test::programDir()).filePath(QStringLiteral("ETALON")));
        for (const QString& name : etalon.entryList(QDir::Files))
            QFile::copy(etalon.filePath(name), path(QStringLiteral("ETALON/") + name));
    }

    // Joins by text only and does not look at the disk, so the spelling given here is exactly the
    // one a test expects or creates.
    QString path(const QString& relative) const { return QDir(folder.path()).filePath(relative); }

    // Calls the activation handler directly instead of showing the window, so the start-up work is
    // done on return while the window is still hidden. Tests that close the window or measure its
    // layout show it themselves. Anything the start must find, such as INI files or queued
    // answers, has to be in place before this call.
    std::unique_ptr<TfVorn_main> start(const QStringList& arguments = {})
    {
        auto window = std::make_unique<TfVorn_main>(folder.path(), arguments);
        window->FormActivate();
        UiHarness::settle();
        return window;
    }

    QTemporaryDir folder;
    // Queued answers are given to message boxes in place of a user, and the boxes are recorded. A
    // test therefore pushes its answer before the call that opens the box.
    BoxAnswers boxes;
};

TEST_F(MainWindow, FirstStartCreatesTheIniFilesTheBaseAndTheCaption)
{
    auto window = start();
    EXPECT_EQ(window->ProgramIniName, path(QStringLiteral("Vorn_gorv.ini")));
    EXPECT_TRUE(QFile::exists(window->ProgramIniName));
    EXPECT_EQ(window->DatabasePath, path(QStringLiteral("DataBase")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("DataBase/Vorn.ini"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("DataBase/spisok.dbf"))));
    // New folders are spelt as users are told to look for them.
    for (const char* sub : {"TEMP", "PFR", "ARHIV"})
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(sub))).isDir()) << sub;
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - База №1"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().startsWith(
        QStringLiteral("Программа подготовки отчетных документов для ПФР версии 1.37 от 06.07.2010г")));
    EXPECT_TRUE(window->menuEnabled());
    EXPECT_FALSE(window->TempPath.isEmpty());
    EXPECT_TRUE(QDir(window->TempPath).exists());
    // The fallback passed is empty, so the zeros can only have come from the INI itself.
    EXPECT_EQ(window->DatabaseIni->readString(QStringLiteral("Rekviz"), QStringLiteral("Reg_num"), {}),
              QStringLiteral("000-000-000000"));
    // A first start has to be silent: making the folders, the INI files and the tables asks
    // nothing.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindow, AnExistingProgramIniInAnyCaseIsKept)
{
    // Written in upper case before the start. Where file names are case-sensitive, a lookup by
    // exact spelling would miss it and make a second INI beside it, losing the base path set here.
    vorn::IniFile ini(path(QStringLiteral("VORN_GORV.INI")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), path(QStringLiteral("bases/second"))));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Setup"), QStringLiteral("NameDatabase"), QStringLiteral("Вторая база")));
    auto window = start();
    EXPECT_EQ(window->ProgramIniName, path(QStringLiteral("VORN_GORV.INI")));
    EXPECT_EQ(window->DatabasePath, path(QStringLiteral("bases/second")));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - Вторая база")));
    // The folder bases/second did not exist, so the start has to create the base where the INI
    // points and not only accept the path.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("bases/second/anket.dbf"))));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Memory"))); // not recreated
}

// A restore stopped before its replacement was due leaves its unpacking folder and the
// base's new INI: the next start removes them and nothing else. Stopped after, the start
// finishes it and tells it in one box.
TEST_F(MainWindow, WhatAStoppedRestoreLeftIsClearedOrFinishedAtTheNextStart)
{
    const QString base = path(QStringLiteral("DataBase"));
    // An ASSERT inside a lambda leaves only the lambda, not the test. The file closes when the
    // lambda returns, so its bytes are on disk before the next start reads them.
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // One full run makes a complete base, and destroying the window at once ends that run before
    // the test plants its leftovers.
    start().reset();
    const QByteArray ini = [&] {
        QFile f(QDir(base).filePath(QStringLiteral("Vorn.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Makes sure there is an INI to replace. Without it the pass that expects the old INI to stay
    // would prove nothing.
    ASSERT_FALSE(ini.isEmpty());

    // The order matters: the pass that is not due must leave the base as it was, so that the
    // second pass begins with an INI without a Name. The window of each pass is destroyed before
    // the next pass writes its files.
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "due" : "not due");
        ASSERT_TRUE(QDir(base).mkpath(QStringLiteral(".restore-Ab12cd")));
        write(QDir(base).filePath(QStringLiteral(".restore-Ab12cd/spisok.dbf")), "half");
        write(QDir(base).filePath(QStringLiteral("Vorn.ini.new")), "[Rekviz]\r\nName=Restored\r\n");
        // Ends in .new but belongs to neither a table nor the base's INI, so clearing by the
        // suffix alone would delete a user's file.
        write(QDir(base).filePath(QStringLiteral("notes.new")), "the user's");
        // A restore replaces every table of the base.
        QStringList tables = QDir(base).entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
        // QFile::copy does not overwrite, so on the second pass these copies also need the first
        // start to have removed its own .new files.
        for (const QString& table : std::as_const(tables))
            ASSERT_TRUE(QFile::copy(QDir(base).filePath(table), QDir(base).filePath(table + QStringLiteral(".new"))));
        tables.append(QStringLiteral("Vorn.ini"));
        // The list swap.lst is the only difference between the passes. With it the start carries
        // the replacement through, and without it the start throws the .new files away. It names
        // the final files, one to a line, for example anket.dbf and not anket.dbf.new.
        if (due) {
            write(QDir(base).filePath(QStringLiteral("swap.lst")), (tables.join(u'\n') + u'\n').toUtf8());
            boxes.push(vorn::box::accept);
        }
        boxes.forgetShown();
        // The catalogue outlives the window, so it is cleared to make the next start meet the base
        // as a new process would.
        vorn::DbfTagCatalog::instance().clear();

        auto window = start();
        EXPECT_FALSE(QFileInfo::exists(QDir(base).filePath(QStringLiteral(".restore-Ab12cd"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(base).filePath(QStringLiteral("Vorn.ini.new"))));
        EXPECT_EQ(QDir(base).entryList({QStringLiteral("*.dbf.new")}, QDir::Files), QStringList());
        EXPECT_FALSE(QFileInfo::exists(QDir(base).filePath(QStringLiteral("swap.lst"))));
        EXPECT_TRUE(QFileInfo::exists(QDir(base).filePath(QStringLiteral("notes.new"))));
        // Tells the two outcomes apart: Restored means Vorn.ini.new took the place of the INI, and
        // an empty Name means the old INI stayed.
        EXPECT_EQ(window->DatabaseIni->readString(QStringLiteral("Rekviz"), QStringLiteral("Name"), {}),
                  due ? QStringLiteral("Restored") : QString());
        const QString header = QStringLiteral("Замена таблиц была прервана\rи завершена при запуске программы:\r");
        ASSERT_EQ(boxes.texts().size(), due ? 1 : 0) << "one box for the whole base";
        if (due) {
            const QString told = boxes.texts().first();
            EXPECT_TRUE(told.startsWith(header)) << told.toStdString();
            // By now the list also holds Vorn.ini, so the box must name the INI along with the
            // tables.
            for (const QString& table : std::as_const(tables))
                EXPECT_TRUE(told.contains(table)) << table.toStdString();
        }
    }
}

// The maintainer's processing of the classifier, stopped after it saved the address tables
// and changed them, is undone at the next start: the copy it left in TEMP goes back over the
// tables, a table file the processing made goes, the copy goes, and one box tells it.
TEST_F(MainWindow, AStoppedProcessingOfTheClassifierIsUndoneAtTheNextStart)
{
    start().reset();
    const QDir kladr(path(QStringLiteral("KLADR")));
    // Snapshot of the address folder taken after a complete start. The undo is judged by equality
    // with it, which covers file contents as well as missing and extra files.
    const QMap<QString, QByteArray> before = vorn::test::filesUnder(kladr.path());
    const QDir left(path(QStringLiteral("TEMP/KLADR-a1B2c3")));
    ASSERT_TRUE(left.mkpath(QStringLiteral(".")));
    const QStringList saved = kladr.entryList(QDir::Files);
    for (const QString& file : saved)
        ASSERT_TRUE(QFile::copy(kladr.filePath(file), left.filePath(file))) << file.toStdString();
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Lists the saved files, one name to a line, and is written after the copies are made. It is
    // not in the snapshot, so it must not be carried back into KLADR with the tables.
    write(left.filePath(QStringLiteral("files.lst")), saved.join(u'\n').toUtf8() + '\n');
    write(kladr.filePath(QStringLiteral("punkt.cdx")), "the set's tags");
    // The old file has to go first because QFile::copy refuses an existing target. Afterwards
    // region.dbf holds the contents of gorod.dbf, a table that is readable but wrong.
    ASSERT_TRUE(QFile::remove(kladr.filePath(QStringLiteral("region.dbf"))));
    ASSERT_TRUE(QFile::copy(kladr.filePath(QStringLiteral("gorod.dbf")), kladr.filePath(QStringLiteral("region.dbf"))));
    // Guards the comparison after the start: if the changes above had no effect, equality with the
    // snapshot would hold without any undo.
    ASSERT_NE(vorn::test::filesUnder(kladr.path()), before);
    boxes.forgetShown();
    boxes.push(vorn::box::accept);

    start().reset();
    EXPECT_EQ(vorn::test::filesUnder(kladr.path()), before);
    EXPECT_FALSE(left.exists());
    // Comparing with a list of one text also checks that no second box appeared.
    EXPECT_EQ(boxes.texts(), QStringList(QStringLiteral("Обработка классификатора адресов была прервана\r"
                                                        "и отменена при запуске программы:\r"
                                                        "таблицы КЛАДР возвращены такими, какими были до неё.")));
}

TEST_F(MainWindow, TheProgramContextFollowsTheStartAndAChangeOfBase)
{
    const QString second = path(QStringLiteral("bases/second"));
    // Makes the tables of the second base ahead of time. An empty result means that the check had
    // nothing to report.
    ASSERT_EQ(vorn::TableCheck(vorn::TableCatalogue::standard(), folder.path(), second).run(), QStringList());
    vorn::DbfTagCatalog::instance().clear(); // the program has not met that base yet

    auto window = start();
    // The reference is taken once and used again after the change of base, so the same context
    // object has to follow the window.
    const vorn::ProgramContext& context = vorn::programContext();
    EXPECT_EQ(context.programPath(), window->ProgramPath);
    EXPECT_EQ(context.databasePath(), window->DatabasePath);
    EXPECT_EQ(context.tempPath(), window->TempPath);
    EXPECT_EQ(context.version(), QStringLiteral("1.37"));
    // Addresses are compared because the context must refer to the window's own INI object. With a
    // separate copy, a value written through one would not have to show in the other.
    EXPECT_EQ(&context.programIni(), window->ProgramIni.get());
    EXPECT_EQ(&context.databaseIni(), window->DatabaseIni.get());

    // The new path goes into the program INI first because changeDatabase takes it from there; it
    // is not passed as an argument.
    ASSERT_TRUE(window->ProgramIni->writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), second));
    window->changeDatabase(window.get());
    EXPECT_EQ(window->DatabasePath, second);
    EXPECT_EQ(context.databasePath(), second);
    EXPECT_EQ(&context.databaseIni(), window->DatabaseIni.get());
    const QString databaseIni = vorn::findExisting(second, QStringLiteral("Vorn.ini"));
    EXPECT_FALSE(databaseIni.isEmpty()) << "the new base's INI is made";
    EXPECT_EQ(context.databaseIni().fileName(), databaseIni);
    vorn::DbfTable spisok; // the tags of the new base's tables are known
    spisok.open(second, QStringLiteral("spisok.dbf"));
    EXPECT_NO_THROW(spisok.setIndexName(QStringLiteral("fio")));
    spisok.close();

    // The window owns both INI objects. The context outlives it and has to let go of them, or it
    // would keep a reference to destroyed objects.
    window.reset();
    EXPECT_FALSE(context.hasDatabaseIni()) << "the INI files went with the main window";
}

TEST_F(MainWindow, TheRoadRunsOnceOnly)
{
    auto window = start();
    // The missing file serves as a marker: a second activation that repeated the start-up work
    // would create it again.
    QFile::remove(window->ProgramIniName);
    window->FormActivate();
    EXPECT_FALSE(QFile::exists(window->ProgramIniName));
}

TEST_F(MainWindow, KladrFlagComesFromTheFirstArgumentInAnyCase)
{
    // The flag needs the whole first argument to match, ignoring case: /KlAdR counts even with
    // more arguments after it, while /KLADR2 or /KLADR in second place does not.
    struct Case { QStringList arguments; bool expected; };
    const Case cases[] = {
        {{QStringLiteral("/KLADR")}, true},
        {{QStringLiteral("/kladr")}, true},
        {{QStringLiteral("/KlAdR"), QStringLiteral("x")}, true},
        {{QStringLiteral("x"), QStringLiteral("/KLADR")}, false},
        {{QStringLiteral("/KLADR2")}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(start(c.arguments)->KladrMode, c.expected) << c.arguments.join(u' ').toStdString();
}

TEST_F(MainWindow, StartUpDeletesTheIndexFilesOfTheOtherEngine)
{
    QDir().mkpath(path(QStringLiteral("DataBase")));
    // The two folders use opposite index kinds: in DataBase the .cdx files go and the .mdx stay,
    // in KLADR the .mdx go and the .cdx stay. The files to be deleted in upper case show that the
    // suffix is matched in any case.
    for (const char* file : {"DataBase/old.CDX", "DataBase/keep.mdx", "KLADR/kladr.MDX", "KLADR/region.cdx"}) {
        QFile f(path(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    start();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataBase/old.CDX"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("DataBase/keep.mdx"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("KLADR/kladr.MDX"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("KLADR/region.cdx"))));
}

// A base of an older version kept numbers as typed; the start puts them in the stored form,
// and so does opening another base.
TEST_F(MainWindow, OpeningABasePutsItsStoredNumbersInTheirForm)
{
    const QString first = path(QStringLiteral("DataBase"));
    const QString second = path(QStringLiteral("bases/second"));
    // Both bases get the same unformatted record before the program runs, so any difference
    // between them later comes from which base was opened.
    for (const QString& base : {first, second}) {
        ASSERT_EQ(vorn::TableCheck(vorn::TableCatalogue::standard(), folder.path(), base).run(), QStringList());
        vorn::DbfTable spisok;
        spisok.open(base, QStringLiteral("spisok.dbf"));
        spisok.append();
        spisok.setValue(u"num", 1);
        spisok.setValue(u"snils", QStringLiteral("11223344595"));
        spisok.post();
    }
    vorn::DbfTagCatalog::instance().clear();
    // Opens the table afresh on each call, so it reads what is stored and not what the window may
    // hold. The base has one record, so no search is needed.
    const auto stored = [](const QString& base) {
        vorn::DbfTable spisok;
        spisok.open(base, QStringLiteral("spisok.dbf"));
        return spisok.value(u"snils").toString();
    };

    auto window = start();
    // The eleven digits 11223344595 are split 3-3-3-2, with hyphens between the first three groups
    // and a space before the last.
    EXPECT_EQ(stored(first), QStringLiteral("112-233-445 95"));
    EXPECT_EQ(stored(second), QStringLiteral("11223344595")) << "a base not opened is not touched";
    ASSERT_TRUE(window->ProgramIni->writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), second));
    window->changeDatabase(window.get());
    EXPECT_EQ(stored(second), QStringLiteral("112-233-445 95"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindow, ClosingAsksUnlessSwitchedOff)
{
    auto window = start();
    window->show();

    boxes.push(2); // "Отменить"
    EXPECT_FALSE(window->close());
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Вы действительно хотите выйти\rиз программы \"Vorn_gorv\"?"));

    boxes.push(1);
    EXPECT_TRUE(window->close());

    // The accepted close hid the window, so it is shown again to give the next close something to
    // do. The setting is written while the window lives, and the next close must already obey it.
    window->show();
    ASSERT_TRUE(window->ProgramIni->writeBool(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), false));
    boxes.forgetShown();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindow, ClosingIsRefusedWhileTheInformationBasesAreOpen)
{
    auto window = start();
    window->show();
    vorn::childWindow<TfInfBaz>(window.get())->show();
    // Accepting this box only dismisses the message. The close stays refused, and the text checked
    // below is not the usual exit question.
    boxes.push(1);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("Необходимо сначала выйти из режима\r\"Информационные базы\" по кнопке \"Выход\"!"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindow, WorkingWindowsAreCentredAndRecentred)
{
    auto window = start();
    window->showNormal();
    struct Case { QSize size; QPoint expected; };
    // The expected tops fit half of the spare height over 545, with exact halves going to the even
    // number: 700 leaves 155, and 77.5 gives 78; 594 leaves 49, and 24.5 gives 24; 595 leaves 50
    // and gives 25. Plain truncation or rounding halves up would fail one of these rows.
    const Case cases[] = {
        {{809, 700}, {0, 78}},
        {{810, 700}, {1, 78}},
        {{1000, 594}, {96, 24}},
        {{1000, 595}, {96, 25}},
    };
    // The rule takes the outer size of the main window.
    const QSize frame = window->frameGeometry().size() - window->size();
    // resize() sets the inner size, so the frame is taken off first. The window gets the first
    // case's size before the settings appear, so that the first pass checks the placement on
    // showing and the later passes check the recentring.
    window->resize(cases[0].size - frame);
    auto* settings = vorn::childWindow<TfNastr>(window.get());
    settings->show();
    UiHarness::settle();
    for (const Case& c : cases) {
        window->resize(c.size - frame);
        UiHarness::settle();
        EXPECT_EQ(settings->pos(), c.expected) << c.size.width() << "x" << c.size.height();
    }
    // The menu is blocked while a working window is open and has to come back once that window
    // closes.
    EXPECT_FALSE(window->menuEnabled());
    UiHarness::click(settings, QStringLiteral("RzBitBtn1"));
    UiHarness::settle();
    EXPECT_TRUE(window->menuEnabled());
    EXPECT_EQ(vorn::openWindow<TfNastr>(), nullptr);
}

TEST_F(MainWindow, SettingsWindowShowsAndSavesTheOptions)
{
    auto window = start();
    DialogAnswers dialogs;
    vorn::IniFile& ini = *window->ProgramIni;
    auto* settings = vorn::childWindow<TfNastr>(window.get());
    settings->show();
    UiHarness::settle();

    EXPECT_EQ(UiHarness::text(settings, QStringLiteral("RzButtonEdit1")), QStringLiteral("C:\\Program Files\\CheckXML"));
    EXPECT_TRUE(UiHarness::control<QCheckBox>(settings, QStringLiteral("Is_Exit"))->isChecked());
    EXPECT_FALSE(UiHarness::control<QCheckBox>(settings, QStringLiteral("Save_adv62"))->isChecked());
    EXPECT_TRUE(UiHarness::control<QCheckBox>(settings, QStringLiteral("Save_nom_pach"))->isChecked());

    // A folder without the checker is refused and nothing is written.
    const QString noChecker = path(QStringLiteral("checker"));
    ASSERT_TRUE(QDir().mkpath(noChecker));
    dialogs.push(noChecker);
    settings->RzButtonEdit1->findChild<QAction*>(QStringLiteral("RzButtonEdit1Button"))->trigger();
    EXPECT_EQ(dialogs.titles().value(0), QStringLiteral("Выберите каталог программы CheckXML"));
    // Choosing a folder only fills the field. Nothing is checked or stored until RzBitBtn2 is
    // clicked.
    EXPECT_EQ(settings->RzButtonEdit1->text(), noChecker);
    boxes.push(1);
    UiHarness::click(settings, QStringLiteral("RzBitBtn2"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("В указанном каталоге нет программы\rпроверки XML-файлов CHECKXML.EXE!"));
    EXPECT_EQ(ini.readString(QStringLiteral("Memory"), QStringLiteral("CheckXML"), {}), QStringLiteral("C:\\Program Files\\CheckXML"));
    // A refused save keeps the settings open, so the user can correct the folder.
    EXPECT_NE(vorn::openWindow<TfNastr>(), nullptr);

    // A folder with the checker's program in any case is taken.
    QFile(QDir(noChecker).filePath(QStringLiteral("checkxml.EXE"))).open(QIODevice::WriteOnly);
    // The clicks toggle the boxes from the states checked above: Save_adv62 from off to on,
    // Is_Exit from on to off.
    UiHarness::click(settings, QStringLiteral("Save_adv62"));
    UiHarness::click(settings, QStringLiteral("Is_Exit"));
    UiHarness::click(settings, QStringLiteral("RzBitBtn2"));
    UiHarness::settle();
    EXPECT_EQ(ini.readString(QStringLiteral("Memory"), QStringLiteral("CheckXML"), {}), noChecker);
    // Each fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(ini.readBool(QStringLiteral("Memory"), QStringLiteral("Adv62_first"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), true));
    EXPECT_EQ(ini.readString(QStringLiteral("Memory"), QStringLiteral("Szv62p"), {}), QStringLiteral("1"));
    EXPECT_EQ(vorn::openWindow<TfNastr>(), nullptr);
}

TEST_F(MainWindow, CheckerFolderHoldsWhatThePacketCheckRuns)
{
    struct Case { QStringList files; bool accepted; };
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("CheckXML.exe")}, true},
        {{QStringLiteral("CHECKXML.EXE")}, true},
        {{QStringLiteral("CPSNXML.dll")}, false}, // the check never loads the library alone
        {{QStringLiteral("CPSNXML.exe")}, false},
        {{QStringLiteral("cpsnxml.exe"), QStringLiteral("CPSNXML.DLL")}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has a folder of its own, because files left from an earlier case could make a
        // later one pass.
        const QString checker = path(QStringLiteral("checker%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(checker));
        for (const QString& file : c.files)
            ASSERT_TRUE(QFile(QDir(checker).filePath(file)).open(QIODevice::WriteOnly));
        EXPECT_EQ(TfNastr::isCheckerFolder(checker), c.accepted) << c.files.join(u' ').toStdString();
    }
}

TEST_F(MainWindow, SettingsAcceptAnEmptyCheckerFolder)
{
    auto window = start();
    auto* settings = vorn::childWindow<TfNastr>(window.get());
    settings->show();
    settings->RzButtonEdit1->clear();
    UiHarness::click(settings, QStringLiteral("RzBitBtn2"));
    UiHarness::settle();
    // An empty folder is stored as a key with an empty value, not as a missing key. The fallback x
    // below would come back if the key were absent.
    EXPECT_TRUE(window->ProgramIni->valueExists(QStringLiteral("Memory"), QStringLiteral("CheckXML")));
    EXPECT_EQ(window->ProgramIni->readString(QStringLiteral("Memory"), QStringLiteral("CheckXML"), QStringLiteral("x")), QString());
    EXPECT_EQ(vorn::openWindow<TfNastr>(), nullptr);
}

TEST_F(MainWindow, AboutBoxShowsTheVersion)
{
    auto window = start();
    boxes.push(1);
    window->ActAboutExecute();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().kind, QStringLiteral("TAboutBox"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Версия: 1.37 от 06.07.2010г"));
}

TEST_F(MainWindow, MissingHelpFolderIsSaidInTheHelpWindow)
{
    auto window = start();
    window->Act_HelpExecute();
    UiHarness::settle();
    const TfHelp* help = TfHelp::openGuide();
    ASSERT_NE(help, nullptr);
    // The missing page is reported in the browser itself, with the full path that was looked for,
    // and no box is opened.
    EXPECT_EQ(help->Browser->toPlainText(),
              QStringLiteral("Страница руководства не найдена\nНет файла ") + path(QStringLiteral("help/index.html")));
    EXPECT_EQ(help->TreeContents->topLevelItemCount(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindow, HelpFolderIsFoundWhateverItsCase)
{
    // The folder is in upper case while the program's own spelling, seen in the message for a
    // missing page, is help.
    QDir(folder.path()).mkpath(QStringLiteral("HELP"));
    QFile page(path(QStringLiteral("HELP/index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<h1>Contents</h1>");
    page.close();
    auto window = start();
    window->Act_HelpExecute();
    UiHarness::settle();
    const TfHelp* help = TfHelp::openGuide();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser->toPlainText(), QStringLiteral("Contents"));
}

TEST_F(MainWindow, SplashAndProgressPanelAreCentredAsBlocks)
{
    auto window = start();
    window->showNormal();
    auto* splash = window->findChild<QWidget*>(QStringLiteral("Image1"));
    auto* progress = window->findChild<vorn::ProgressPanel*>(QStringLiteral("RzPanel2"));
    ASSERT_TRUE(splash && progress);
    EXPECT_EQ(progress->findChild<QLabel*>(QStringLiteral("RzLabel85"))->text(), QStringLiteral("Изменение структуры базы"));
    const QSize frame = window->frameGeometry().size() - window->size();
    // The second size is narrower than the 775 wide splash, so the case where the block does not
    // fit is covered too.
    for (const QSize size : {QSize(1000, 700), QSize(760, 380)}) {
        window->resize(size - frame);
        UiHarness::settle();
        // The expected point comes from centreBlock, so this checks that the window passes its
        // outer size and these block sizes, not the arithmetic of centring.
        EXPECT_EQ(splash->pos(), vorn::centreBlock(size, {775, 335})) << size.width();
        EXPECT_EQ(progress->pos(), vorn::centreBlock(size, {500, 100})) << size.width();
        // The structure migration shows it where the main window put it.
        progress->start(QStringLiteral("Изменение структуры базы: anket"), 10);
        EXPECT_EQ(progress->pos(), vorn::centreBlock(size, {500, 100})) << size.width();
        progress->finish();
    }
}

TEST_F(MainWindow, ScreenshotShowsTheMenuBar)
{
    auto window = start();
    window->showNormal();
    window->resize(1024, 700);
    UiHarness::settle();
    const QImage image = window->grab().toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(window->ActionMainMenuBar1->isVisible());
    // The client area shows its colour beside the splash, and the menu bar its captions.
    const QWidget* client = window->centralWidget();
    // Takes a point near the lower left corner of the client area, clear of the centred splash,
    // and converts it to window coordinates, since the image covers the whole window.
    const QPoint corner = client->mapTo(window.get(), QPoint(2, client->height() - 3));
    // The image is in device pixels while widget positions are logical: at a ratio of 2 the point
    // (2, 600) is read at (4, 1200).
    EXPECT_EQ(image.pixelColor(corner * image.devicePixelRatio()), QColor(210, 202, 172));
    const QImage bar = image.copy(QRect(window->ActionMainMenuBar1->geometry().topLeft() * image.devicePixelRatio(),
                                        window->ActionMainMenuBar1->size() * image.devicePixelRatio()));
    EXPECT_GT(bar.convertToFormat(QImage::Format_Indexed8).colorCount(), 2) << "captions are drawn";
    // Kept for a look by eye; the picture, not the file, is what the test is about.
    const QString out = QDir(vorn::test::programDir()).filePath(QStringLiteral("../tests/screenshots"));
    QDir().mkpath(out);
    image.save(QDir(out).filePath(QStringLiteral("main-window.png")));
}

} // namespace
} // namespace main_window_test

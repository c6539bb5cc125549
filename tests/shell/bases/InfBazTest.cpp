/*
 * Runs the window of information bases inside a whole program started in a temporary folder,
 * clicking its controls and then reading the grid, the boxes shown, both kinds of INI file and the
 * main window. Choosing a base and switching to it are two steps: the choice is recorded at once,
 * while the program moves to the base when the window is left. Answers to boxes are queued before
 * the click that raises them, so their order must follow the order of the boxes. Bases are
 * numbered from 1, in the tests as in the program INI.
 */
#include "shell/bases/InfBaz.h"
#include "tests/shell/bases/ProgramFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using vorn::testing::UiHarness;

namespace vorn::test::inf_baz_test {
namespace {

// Helpers shared by the tests. They look the window up anew or take it as a pointer, and a pointer
// must not be used after the window has been left.
class InfBazTest : public ProgramFixture
{
protected:
    TfInfBaz* open()
    {
        choose(u"ActInfBaz"_s);
        TfInfBaz* window = openWindow<TfInfBaz>();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Reads the grid as it stands now: column 0 is the description, column 1 the folder. The grid
    // has no heading among its rows, so row 0 is the first base.
    static QList<QStringList> rows(const TfInfBaz* window)
    {
        QList<QStringList> out;
        const QTableWidget* grid = window->RzStringGrid1;
        for (int row = 0; row < grid->rowCount(); ++row)
            out.append({grid->item(row, 0)->text(), grid->item(row, 1)->text()});
        return out;
    }

    static QStringList descriptions(const TfInfBaz* window)
    {
        QStringList out;
        for (const QStringList& row : rows(window))
            out << row.first();
        return out;
    }

    // Tests count rows from 1 and the grid from 0, so base 3 is grid row 2. With no current row
    // the grid gives -1 and selectedRow gives 0.
    static void selectRow(TfInfBaz* window, int number) { window->RzStringGrid1->setCurrentCell(number - 1, 0); }
    static int selectedRow(const TfInfBaz* window) { return window->RzStringGrid1->currentRow() + 1; }

    // "Добавить вручную" filled in and saved.
    static void registerByHand(TfInfBaz* window, const QString& name, const QString& folder)
    {
        // The panel with the two edits has to be opened before they are filled. No box answer is
        // queued here, so the helper suits registrations that are accepted.
        UiHarness::click(window, u"RzBitBtn3"_s);
        UiHarness::setText(window, u"RzEdit1"_s, name);
        UiHarness::setText(window, u"RzEdit2"_s, folder);
        UiHarness::click(window, u"RzBitBtn7"_s);
    }

    // Chooses the base of the row and leaves, switching the program to it.
    void switchTo(int number)
    {
        TfInfBaz* window = open();
        selectRow(window, number);
        // The one answer is for the box that confirms the choice; leaving with a base chosen
        // raises no box.
        boxes.push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        UiHarness::click(window, u"RzBitBtn1"_s);
        EXPECT_EQ(openWindow<TfInfBaz>(), nullptr);
    }

    // The default of -1 tells a missing key from a stored 0, which stands for no chosen base.
    int current() const { return programIni().readInteger(u"Setup"_s, u"CurentDatabase"_s, -1); }
};

TEST_F(InfBazTest, BasesAreRegisteredChosenAndEachKeepsItsOwnTablesAndIni)
{
    // Kept to compare with the caption after another base is chosen: the base's description is its
    // last part.
    const QString started = main->windowTitle();
    EXPECT_EQ(started, u"Программа подготовки отчетных документов для ПФР версии 1.37 от 06.07.2010г - База №1"_s);
    TfInfBaz* window = open();
    const QString first = firstBase();
    EXPECT_EQ(rows(window), (QList<QStringList>{{u"База №1"_s, first}}));
    EXPECT_EQ(window->RzLabel5->text(), u" Выбрана информационная база: База №1 - "_s + first);
    EXPECT_FALSE(main->menuEnabled());

    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn9"_s);
    // The folder made for a new base carries a number one below the base's own: base 2 gets
    // DataBase1, and base 3 gets DataBase2 in a later test.
    const QString second = programPath() + u"DataBase1"_s;
    EXPECT_EQ(boxes.lastText(), u"Настрока на информационную базу\rс именем: База №2\rи местоположением: \r"_s + second
                                    + u"\rбыла создана.\rДля того, чтобы начать работать\rс данной базой, на неё "
                                      u"необходимо\rпереключиться по кнопке \"Выбрать инф.базу\"."_s);
    EXPECT_TRUE(QFileInfo(second).isDir());
    // The list moves to the base just created, though the program still works with the first one.
    EXPECT_EQ(selectedRow(window), 2);

    const QString branch = path(u"elsewhere/branch"_s);
    registerByHand(window, u"Филиал"_s, branch);
    EXPECT_EQ(rows(window), (QList<QStringList>{{u"База №1"_s, first}, {u"База №2"_s, second}, {u"Филиал"_s, branch}}));
    EXPECT_TRUE(QFileInfo(branch).isDir()) << "the folder is made with its parents";
    EXPECT_FALSE(QFile::exists(QDir(branch).filePath(u"spisok.dbf"_s))) << "tables come only when it is left";

    selectRow(window, 3);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(boxes.lastText(), u"Выбрана информационная база: \rФилиал - "_s + branch);
    EXPECT_EQ(window->RzLabel5->text(), u" Выбрана информационная база: Филиал - "_s + branch);
    // Cuts the 7 characters of the first base's description off the end of the caption and puts
    // the new description there, so all the text before it must be unchanged.
    EXPECT_EQ(main->windowTitle(), started.chopped(u"База №1"_s.size()) + u"Филиал"_s)
        << "the caption keeps the form it has at start";
    EXPECT_EQ(main->DatabasePath, first) << "the program keeps its base until the window is left";

    // Leaving is what performs the switch: the tables are created in the folder, and the path, the
    // context and the base's INI all move to it together.
    UiHarness::click(window, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfInfBaz>(), nullptr);
    EXPECT_TRUE(main->menuEnabled());
    EXPECT_EQ(main->DatabasePath, branch);
    EXPECT_EQ(programContext().databasePath(), branch);
    EXPECT_TRUE(QFile::exists(QDir(branch).filePath(u"spisok.dbf"_s)));
    EXPECT_EQ(main->DatabaseIni->fileName(), QDir(branch).filePath(u"Vorn.ini"_s));
    // A name in the INI and a row in a table mark this base, so that the two switches below can
    // show that neither leaks into the first base nor is lost on return.
    ASSERT_TRUE(main->DatabaseIni->writeString(u"Rekviz"_s, u"Name"_s, u"Филиал ООО"_s));
    fill(branch, u"spisok.dbf"_s, {u"num"_s, u"family"_s}, {{1, u"ИВАНОВ"_s}});

    // The first base must show an empty table and no employer name, although both were just
    // written while the other base was open.
    switchTo(1);
    EXPECT_EQ(main->DatabasePath, first);
    EXPECT_EQ(column(first, u"spisok.dbf"_s, u"family"_s), QStringList());
    EXPECT_EQ(main->DatabaseIni->readString(u"Rekviz"_s, u"Name"_s, {}), QString());

    switchTo(3);
    EXPECT_EQ(column(branch, u"spisok.dbf"_s, u"family"_s), QStringList{u"ИВАНОВ"_s});
    // Read through the program context this time, which has to follow the switch just as the main
    // window does.
    EXPECT_EQ(programContext().databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"Филиал ООО"_s);
}

TEST_F(InfBazTest, ANewBaseTakesTheEmployerDetailsItsSectionKeptFromOlderVersions)
{
    TfInfBaz* window = open();
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn9"_s);
    // Left without choosing the new base, so the program is still on base 1 while the old-style
    // key is put into the section of base 2.
    UiHarness::click(window, u"RzBitBtn1"_s);
    ASSERT_TRUE(programIni().writeString(u"Database2"_s, u"Reg_num"_s, u"087-001-000123"_s));

    switchTo(2);
    EXPECT_EQ(main->DatabaseIni->readString(u"Rekviz"_s, u"Reg_num"_s, {}), u"087-001-000123"_s);
    // The detail is moved and not copied: once it is in the base's own INI, the key is gone from
    // the program INI.
    EXPECT_FALSE(programIni().valueExists(u"Database2"_s, u"Reg_num"_s));
}

TEST_F(InfBazTest, BasesAreReorderedAndRemovedWithTheCurrentOneFollowed)
{
    TfInfBaz* window = open();
    for (int i = 0; i < 2; ++i) {
        boxes.push(box::accept);
        UiHarness::click(window, u"RzBitBtn9"_s);
    }
    // The middle base is made current, so that moves on either side of it change its number and
    // the test can see the number follow.
    selectRow(window, 2);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    ASSERT_EQ(current(), 2);

    // One move: the button, the row selected before the click, then the expected order, selected
    // row and number of the current base. The steps build on each other, so their order matters.
    struct Step {
        const char* button;
        int row;
        QStringList order;
        int selected;
        int current;
    };
    // Current is "База №2", first at place 2. Taking row 3 to the top gives 3, 1, 2, so the
    // current number becomes 3; the last step takes row 1 of 1, 2, 3 to the end, giving 2, 3, 1
    // and the number 1. Moves past either end change nothing.
    const Step steps[] = {
        {"RzBitBtn10", 3, {u"База №3"_s, u"База №1"_s, u"База №2"_s}, 1, 3}, // "В начало"
        {"RzBitBtn11", 1, {u"База №3"_s, u"База №1"_s, u"База №2"_s}, 1, 3}, // "Вверх" on the first
        {"RzBitBtn12", 3, {u"База №3"_s, u"База №1"_s, u"База №2"_s}, 3, 3}, // "Вниз" on the last
        {"RzBitBtn12", 1, {u"База №1"_s, u"База №3"_s, u"База №2"_s}, 2, 3}, // "Вниз"
        {"RzBitBtn11", 3, {u"База №1"_s, u"База №2"_s, u"База №3"_s}, 2, 2}, // "Вверх"
        {"RzBitBtn13", 1, {u"База №2"_s, u"База №3"_s, u"База №1"_s}, 3, 1}, // "В конец"
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        selectRow(window, step.row);
        UiHarness::click(window, QString::fromLatin1(step.button));
        EXPECT_EQ(descriptions(window), step.order);
        EXPECT_EQ(selectedRow(window), step.selected);
        EXPECT_EQ(current(), step.current);
        // Only the number changes with a move: the same base, with the same folder, stays chosen
        // throughout.
        EXPECT_EQ(window->RzLabel5->text(), u" Выбрана информационная база: База №2 - "_s + programPath() + u"DataBase1"_s);
    }

    // The current base removed: none is chosen, and the window cannot be left until one is.
    selectRow(window, 1);
    // Two answers, because removing the current base first asks for consent and then tells that
    // another base must be chosen.
    boxes.push(box::accept);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(boxes.texts().mid(boxes.texts().size() - 2),
              (QStringList{u"Вы действительно хотите удалить\rинформационную базу:\rБаза №2?"_s,
                           u"Удаляемая база является рабочей\rПосле удаления необходимо выбрать\rрабочую информационную базу."_s}));
    EXPECT_EQ(descriptions(window), (QStringList{u"База №3"_s, u"База №1"_s}));
    // A stored 0 means that no base is chosen; the bases that remain do not inherit the choice.
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(window->RzLabel5->text(), u" Выбрана информационная база: нет выбранной базы"_s);

    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn1"_s);
    EXPECT_TRUE(boxes.lastText().startsWith(u"Вы не выбрали базу данных,"_s));
    // The same window is still open, and the checks below show that its exit button works again
    // after the refusal.
    EXPECT_EQ(openWindow<TfInfBaz>(), window);
    EXPECT_TRUE(window->RzBitBtn1->isEnabled());
    EXPECT_FALSE(window->RzPanel3->isVisible());

    // Answered "Отменить": nothing goes.
    boxes.push(box::cancel);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(descriptions(window), (QStringList{u"База №3"_s, u"База №1"_s}));

    // This base is not the current one, so its removal needs a single answer. The next click then
    // meets the rule that one base must remain.
    selectRow(window, 2);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(boxes.lastText(),
              u"В программе должна оставаться\rхотя бы одна информационная база.\rУдаление последней базы невозможно."_s);
    EXPECT_EQ(descriptions(window), QStringList{u"База №3"_s});

    selectRow(window, 1);
    boxes.push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    UiHarness::click(window, u"RzBitBtn1"_s);
    // The surviving base was created third and keeps its folder DataBase2, although it is now
    // number 1 in the list.
    EXPECT_EQ(main->DatabasePath, programPath() + u"DataBase2"_s);
    EXPECT_EQ(programIni().readInteger(u"Setup"_s, u"CountDatabase"_s, 0), 1);
    // Removal renumbers the sections, so with one base left no section of a higher number may stay
    // behind.
    EXPECT_FALSE(programIni().sectionExists(u"Database2"_s));
}

TEST_F(InfBazTest, RegistrationsOfNoFullPathOrOfARegisteredFolderAreRefused)
{
    TfInfBaz* window = open();
    // A plain file stands where a parent folder would be needed, which makes the last case's
    // folder impossible to create.
    QFile blocker(path(u"a-file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The example is a full path of this system.
    const QString relative = u"Путь до каталога необходимо\rуказать полностью,\rнапример: "_s
                             + QDir::toNativeSeparators(QDir::homePath() + u"/Vorn/Database"_s);
    const QString duplicate = u"Заданный Вами каталог\r%1\rуже указан для информационной базы \rБаза №1\r"
                              u"Пути ко всем информационным базам\rдолжны быть различными!"_s;
    struct Case {
        QString folder;
        QString message;
    };
    // The duplicates show how folders are compared: outer blanks, letter case, a closing slash and
    // ".." steps make no difference, yet the message quotes the folder as typed. A path with a
    // drive letter counts as incomplete here, since the test expects a system without drives.
    const Case cases[] = {
        {u"DataBase7"_s, relative},
        {u"C:\\Vorn_gorv\\Database"_s, relative},
        {u" "_s + programPath() + u"DATABASE "_s, duplicate.arg(u" "_s + programPath() + u"DATABASE "_s)},
        {programPath() + u"DataBase/"_s, duplicate.arg(programPath() + u"DataBase/"_s)},
        {programPath() + u"KLADR/../DataBase"_s, duplicate.arg(programPath() + u"KLADR/../DataBase"_s)},
        {path(u"a-file/base"_s), u"Заданный Вами каталог\r"_s + path(u"a-file/base"_s)
                                     + u"\rневозможно создать.\rПроверьте синтаксис указанного каталога."_s},
    };
    UiHarness::click(window, u"RzBitBtn3"_s);
    // The bytes of the program INI are taken after the panel opens and compared after all the
    // refusals, so even a partly written registration would show.
    const QByteArray before = [&] {
        QFile file(programIni().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        UiHarness::setText(window, u"RzEdit1"_s, u"Другая"_s);
        UiHarness::setText(window, u"RzEdit2"_s, c.folder);
        boxes.push(box::accept);
        UiHarness::click(window, u"RzBitBtn7"_s);
        EXPECT_EQ(boxes.lastText(), c.message);
        // After a refusal the panel stays open for correction, and the exit is barred as long as
        // it is open. That is why the panel is opened once for all cases.
        EXPECT_TRUE(window->RzPanel2->isVisible());
        EXPECT_FALSE(window->RzBitBtn1->isEnabled());
    }
    QFile after(programIni().fileName());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // "Обзор" fills the folder; "Отмена" closes the panel.
    dialogs.push(path(u"chosen"_s));
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_EQ(window->RzEdit2->text(), path(u"chosen"_s));
    EXPECT_EQ(dialogs.titles(), QStringList{u"Выберите каталог для информационной базы"_s});
    UiHarness::click(window, u"RzBitBtn8"_s);
    EXPECT_FALSE(window->RzPanel2->isVisible());
    EXPECT_TRUE(window->RzBitBtn1->isEnabled());
    EXPECT_EQ(descriptions(window), QStringList{u"База №1"_s});
}

TEST_F(InfBazTest, ABaseIsChangedInPlaceAndKeepsItsOwnFolder)
{
    TfInfBaz* window = open();
    const QString moved = path(u"moved"_s);
    // Calls the handler directly; the panel opens with the values of the selected row, ready to be
    // changed.
    window->RzStringGrid1DblClick();
    EXPECT_TRUE(window->RzPanel2->isVisible());
    EXPECT_EQ(window->RzEdit1->text(), u"База №1"_s);
    EXPECT_EQ(window->RzEdit2->text(), firstBase());
    UiHarness::setText(window, u"RzEdit1"_s, u"Головная"_s);
    UiHarness::click(window, u"RzBitBtn7"_s); // its own folder is no duplicate
    EXPECT_EQ(rows(window), (QList<QStringList>{{u"Головная"_s, firstBase()}}));

    // Opens the same panel by its button. Only the folder is typed, so the description seen
    // afterwards must have been filled in from the row.
    UiHarness::click(window, u"RzBitBtn4"_s);
    // The closing slash is typed on purpose: the folder is listed and stored without it.
    UiHarness::setText(window, u"RzEdit2"_s, moved + u"/"_s);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(rows(window), (QList<QStringList>{{u"Головная"_s, moved}}));
    EXPECT_EQ(programIni().readString(u"Setup"_s, u"PathDatabase"_s, {}), moved) << "the current base's copy follows";
    EXPECT_EQ(programIni().readString(u"Setup"_s, u"NameDatabase"_s, {}), u"Головная"_s);
}

TEST_F(InfBazTest, TheSearchPutsTheListOnTheFirstDescriptionThatBeginsSo)
{
    TfInfBaz* window = open();
    registerByHand(window, u"Филиал"_s, path(u"b1"_s));
    registerByHand(window, u" фабрика"_s, path(u"b2"_s));
    struct Case {
        QString typed;
        int row;
    };
    // "ф" fits rows 2 and 3 and takes the first. Case and outer blanks are ignored on both sides,
    // so "ФА" finds " фабрика". Empty text goes to row 1, and the last case leaves row 2 selected
    // for the check that follows.
    const Case cases[] = {{u"ф"_s, 2}, {u"ФА"_s, 3}, {u"бАЗ"_s, 1}, {u"фабрика "_s, 3}, {u""_s, 1}, {u"фил"_s, 2}};
    for (const Case& c : cases) {
        UiHarness::setText(window, u"RzEdit3"_s, c.typed);
        EXPECT_EQ(selectedRow(window), c.row) << c.typed.toStdString();
    }
    UiHarness::type(window->RzEdit3, u"ю"_s);
    EXPECT_EQ(selectedRow(window), 2) << "no match leaves the row";
}

TEST_F(InfBazTest, TheProgramStaysOpenWhileTheWindowIs)
{
    open();
    boxes.push(box::accept);
    // The close is refused with a box and not just ignored, hence the queued answer.
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes.lastText(), u"Необходимо сначала выйти из режима\r\"Информационные базы\" по кнопке \"Выход\"!"_s);
}

TEST_F(InfBazTest, ScreenshotsShowTheWindowsDrawn)
{
    main->showNormal();
    main->resize(1024, 700);
    TfInfBaz* window = open();
    UiHarness::click(window, u"RzBitBtn3"_s);
    const QString out = QDir(programDir()).filePath(u"../tests/screenshots"_s);
    QDir().mkpath(out);
    // The colour table of the 8-bit copy tells how many colours the picture uses; a blank window
    // would give one or two, so more than 2 means that something was painted.
    const auto colours = [](const QImage& image) { return image.convertToFormat(QImage::Format_Indexed8).colorCount(); };
    const QImage bases = window->grab().toImage();
    EXPECT_GT(colours(bases), 2);
    bases.save(QDir(out).filePath(u"information-bases.png"_s));
    // The panel must be closed first, because the window cannot be left while it is open. Events
    // are then settled before the next menu command is chosen.
    UiHarness::click(window, u"RzBitBtn8"_s);
    window->leave();
    UiHarness::settle();

    choose(u"Act_Copy"_s);
    // Found by object name as a plain widget, so the test needs no header of that window.
    QWidget* copy = main->findChild<QWidget*>(u"fCopy"_s);
    ASSERT_NE(copy, nullptr);
    const QImage archive = copy->grab().toImage();
    EXPECT_GT(colours(archive), 2);
    archive.save(QDir(out).filePath(u"archive-and-restore.png"_s));
}

} // namespace
} // namespace vorn::test::inf_baz_test

/*
 * Drives the TARBEL import window through its named controls and checks what the user is told
 * against what reaches the base. A test writes the older program's folder, picks it with choose(),
 * runs the ADV-1 load, then reads the closing box, the log grid, the employee table and the
 * [Rekviz] settings. Only the first tab's load is run; the other four tabs are checked for their
 * look, the shared folder, the log headers and, for the second, printing. Answers for dialogs and
 * boxes are queued before the click that opens them. The print fixture adds a preview interceptor
 * that turns the prepared report back into rows.
 */
#include "import/Import_Tarbel.h"

#include "foundation/boxes/Boxes.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "tests/import/CheckedNumbers.h"
#include "tests/import/TarbelFolders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <sys/file.h>

using namespace Qt::StringLiterals;

namespace vorn::test::import_tarbel_test {
namespace {

using testing::UiHarness;
using namespace tarbel;

const QString kTitle = u"Выберите каталог программы TARBEL"_s;
// Wrapped around a path: this text, the folder as typed, "/DB_VORN/WORKER.DAT" for example, then
// kStopped. The \r on either side puts the path on a line of its own.
const QString kMissing = u"Не найден файл из программы \"TARBEL\"\r"_s;
const QString kStopped = u"\rИмпорт невозможен!"_s;

// A tab of the window as the user sees it.
struct TabLook {
    // Only caption and loadCaption are texts the user reads; the other six fields are object names
    // by which the tests look the controls up.
    QString caption;
    QString folder;
    QString dismissed;
    QString details;
    QString load;
    QString loadCaption;
    QString print;
    QString grid;
};
// The position in this array is the tab's index, which choose() and the tests rely on. The numbers
// in the control names do not follow the tab order: the second tab has RzButtonEdit4 and
// RzStringGrid4, the fourth RzButtonEdit2 and RzStringGrid2.
const TabLook kTabs[] = {
    {u"Анкеты АДВ-1"_s, u"RzButtonEdit1"_s, u"RzCheckBox1"_s, u"RzCheckBox2"_s, u"RzBitBtn2"_s, u"Загрузить АДВ-1"_s,
     u"RzBitBtn3"_s, u"RzStringGrid1"_s},
    {u"Сведения СЗВ-1"_s, u"RzButtonEdit4"_s, u"RzCheckBox7"_s, u"RzCheckBox8"_s, u"RzBitBtn8"_s, u"Загрузить СЗВ-1"_s,
     u"RzBitBtn9"_s, u"RzStringGrid4"_s},
    {u"Сведения СЗВ-3"_s, u"RzButtonEdit3"_s, u"RzCheckBox5"_s, u"RzCheckBox6"_s, u"RzBitBtn6"_s, u"Загрузить СЗВ-3"_s,
     u"RzBitBtn7"_s, u"RzStringGrid3"_s},
    {u"Сведения СЗВ-4"_s, u"RzButtonEdit2"_s, u"RzCheckBox3"_s, u"RzCheckBox4"_s, u"RzBitBtn4"_s, u"Загрузить СЗВ-4"_s,
     u"RzBitBtn5"_s, u"RzStringGrid2"_s},
    // The tab's last letter is the Cyrillic К, the button's the Latin K.
    {u"Сведения СЗВ-\u041A"_s, u"RzButtonEdit5"_s, u"RzCheckBox9"_s, u"RzCheckBox10"_s, u"RzBitBtn10"_s,
     u"Загрузить СЗВ-\u004B"_s, u"RzBitBtn11"_s, u"RzStringGrid5"_s},
};

// The window over a fresh base, and the older program's folder beside it (not yet written).
class Import_TarbelTest : public testing::BaseFixture {
protected:
    void SetUp() override { window = ui.open<TfImport_Tarbel>(); }

    void TearDown() override
    {
        setPreviewInterceptor({});
        // The window is looked up afresh instead of through the member, so a test that ended with
        // it closed simply skips leave().
        if (TfImport_Tarbel* open = openWindow<TfImport_Tarbel>())
            open->leave();
        UiHarness::settle();
    }

    // Only joins the path. Until a test creates or writes the folder there is nothing on disk
    // behind it.
    QString folder() const { return QDir(ui.programDir()).filePath(u"ZARPLATA"_s); }

    // Chooses the folder by the folder button of the tab ("" cancels).
    void choose(int tab, const QString& path)
    {
        window->RzPageControl1->setCurrentIndex(tab);
        // The answer has to be waiting before the click, since the click opens the dialog. The
        // button carries the name of its edit plus "Button": tab 2 gives RzButtonEdit3Button.
        ui.dialogs().push(path);
        UiHarness::click(window, kTabs[tab].folder + u"Button"_s);
    }

    // Clicks "Загрузить АДВ-1", answering the box it ends with; the box's text.
    QString load()
    {
        window->RzPageControl1->setCurrentIndex(0);
        // Earlier boxes are forgotten so that the count of one below covers this load alone. A
        // load that asks a question first shows two boxes and needs two answers, so the test of
        // another employer's settings clicks the button itself.
        ui.boxes().forgetShown();
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().shown().size(), 1);
        return ui.boxes().lastText();
    }

    bool idle() const
    {
        // Idle means all three at once: the panel RzPanel2 is gone, the tabs take input again, and
        // so does the exit button.
        return !window->RzPanel2->isVisible() && window->RzPageControl1->isEnabled() && window->RzBitBtn1->isEnabled();
    }

    QList<QStringList> gridRows(const QString& grid) const
    {
        // Reads the model, not the view, so row 0 with the titles is returned although the view
        // hides it. Row 1 is the empty row, and a load's lines begin at row 2, hence the mid(2) in
        // the tests. Names are simplified, so padding between their parts does not matter.
        const QAbstractItemModel* model = UiHarness::control<QTableView>(window, grid)->model();
        QList<QStringList> rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows << QStringList({model->index(row, 0).data().toString(), model->index(row, 1).data().toString().simplified()});
        return rows;
    }

    // One entry for each employee row in the table's order, repeats included, so a person written
    // twice shows up as a second entry.
    QStringList families() const { return base.column(u"spisok.dbf"_s, u"family"_s); }

    TfImport_Tarbel* window = nullptr;
};

Worker worker(qint64 tab, const QString& fio1)
{
    // First name and patronymic are the same for every worker made here, so two workers with one
    // fio1 are full namesakes unless the test changes them. The remaining fields keep the defaults
    // of Worker.
    Worker w;
    w.tab = tab;
    w.fio1 = fio1;
    w.fio2 = u"Иван"_s;
    w.fio3 = u"Ильич"_s;
    return w;
}

// ---------------------------------------------------------------------------------------------
// The window as it opens.

TEST_F(Import_TarbelTest, EveryTabOffersItsFolderBoxesLoadAndPrint)
{
    EXPECT_EQ(window->RzPageControl1->count(), 5);
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 0);
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel* l) { return l->text() == u"Импорт сведений из \"Tarbel\""_s; }));
    EXPECT_EQ(UiHarness::text(window, u"RzBitBtn1"_s), u"Выход"_s);
    for (int i = 0; i < 5; ++i) {
        const TabLook& tab = kTabs[i];
        SCOPED_TRACE(tab.caption.toStdString());
        EXPECT_EQ(window->RzPageControl1->tabText(i), tab.caption);
        QWidget* page = window->RzPageControl1->widget(i);
        const auto* edit = UiHarness::control<QLineEdit>(window, tab.folder);
        ASSERT_NE(edit, nullptr);
        // Controls are looked up by name over the whole window, so finding the edit does not show
        // where it sits; this ties it to its own page.
        EXPECT_TRUE(page->isAncestorOf(edit));
        EXPECT_EQ(edit->text(), QDir::toNativeSeparators(QDir::homePath())) << "no drive letter of another system";
        EXPECT_FALSE(edit->isReadOnly());
        const auto* dismissed = UiHarness::control<QCheckBox>(window, tab.dismissed);
        const auto* details = UiHarness::control<QCheckBox>(window, tab.details);
        ASSERT_NE(dismissed, nullptr);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(dismissed->text(), u"Загружать данные по уволенным сотрудникам"_s);
        EXPECT_TRUE(dismissed->isChecked());
        EXPECT_EQ(details->text(), u"Загружать реквизиты предприятия с заменой текущих реквизитов"_s);
        EXPECT_FALSE(details->isChecked());
        EXPECT_EQ(UiHarness::text(window, tab.load), tab.loadCaption);
        EXPECT_EQ(UiHarness::text(window, tab.print), u"Печать результатов"_s);
        QStringList texts;
        for (const QLabel* label : page->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(u"Укажите ПАПКУ программы \"TARBEL\":"_s)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(u"Результаты загрузки:"_s));
        // A log that no load has touched already has two rows, the titles and an empty one.
        EXPECT_EQ(gridRows(tab.grid),
                  QList<QStringList>({{u"Ошибка в реквизите"_s, u"Фамилия Имя Отчество сотрудника"_s}, {{}, {}}}));
    }
    // The loop compares the window with the table, so it would not notice if table and window both
    // had the wrong one of two letters that look alike. These lines pin the table itself: Latin K
    // on the button, Cyrillic К on the tab.
    EXPECT_EQ(kTabs[4].loadCaption.back(), u'K');
    EXPECT_EQ(kTabs[4].caption.back(), QChar(0x041A));
}

// Each log shows its titles in a header that stays while the rows scroll, a load's restart
// included; the messages take what the names leave of the grid, wide enough for the longest
// line the loads write, and the user may widen either column.
TEST_F(Import_TarbelTest, EveryLogShowsItsTitlesFixedAndItsMessagesWhole)
{
    // A load runs first so that the first tab's grid is examined after its log was restarted; the
    // other four are seen as they opened.
    Folder f;
    f.workers = {worker(1, u"Новый"_s)};
    writeFolder(folder(), f);
    choose(0, folder());
    load();
    const QString longest = u"Ошибка в данных: льготный стаж - досрочная пенсия - третий параметр"_s;
    for (const TabLook& tab : kTabs) {
        SCOPED_TRACE(tab.caption.toStdString());
        auto* grid = UiHarness::control<QTableView>(window, tab.grid);
        ASSERT_NE(grid, nullptr);
        QHeaderView* header = grid->horizontalHeader();
        EXPECT_FALSE(header->isHidden());
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Ошибка в реквизите"_s);
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Фамилия Имя Отчество сотрудника"_s);
        EXPECT_TRUE(grid->isRowHidden(0)) << "the titles are the header's, not a row that scrolls away";
        EXPECT_FALSE(grid->isRowHidden(1));

        // Both widths are taken before any resizing. Together they must fit the grid, and the
        // messages must have over two thirds of the sum: with names at 200, at least 401.
        const int messages = grid->columnWidth(0);
        const int names = grid->columnWidth(1);
        EXPECT_LE(messages + names, grid->width());
        EXPECT_GT(messages, 2 * names);
        EXPECT_GE(messages, grid->fontMetrics().horizontalAdvance(longest));
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::Interactive);
        // The mode alone does not show that a resize takes effect, so one column is really widened
        // and then put back.
        header->resizeSection(0, messages + 100);
        EXPECT_EQ(grid->columnWidth(0), messages + 100);
        header->resizeSection(0, messages);
    }
}

// ---------------------------------------------------------------------------------------------
// The folder.

// Any tab's folder button fills all five folder edits; a cancelled dialog changes nothing.
TEST_F(Import_TarbelTest, OneFolderDialogFillsEveryTab)
{
    // This edit belongs to the fourth tab while the dialog is opened from the third, so a path
    // already typed on another tab must be replaced too.
    UiHarness::setText(window, u"RzButtonEdit2"_s, u"D:\\OLD"_s);
    choose(2, folder());
    for (const TabLook& tab : kTabs)
        EXPECT_EQ(UiHarness::text(window, tab.folder), folder()) << tab.folder.toStdString();

    // Typed into the very tab whose dialog is then cancelled: its text must survive, and the other
    // four must keep the folder chosen before.
    UiHarness::setText(window, u"RzButtonEdit5"_s, u"D:\\TYPED"_s);
    choose(4, QString());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(UiHarness::text(window, kTabs[i].folder), folder()) << "a cancelled dialog changes nothing";
    EXPECT_EQ(UiHarness::text(window, u"RzButtonEdit5"_s), u"D:\\TYPED"_s);
    // Two titles show that the cancelled dialog was really opened, so the unchanged edits are not
    // the result of a click that did nothing.
    EXPECT_EQ(ui.dialogs().titles(), QStringList({kTitle, kTitle}));
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The ADV-1 load.

// A file missing from the folder, or TARBEL.INI when the details are asked for: told with the
// folder as typed, nothing written, the window idle.
TEST_F(Import_TarbelTest, AMissingFileIsToldAndNothingIsWritten)
{
    const QStringList before = families();
    // The folder exists but is empty, so everything is missing and the message names WORKER.DAT.
    QDir().mkpath(folder());
    choose(0, folder());
    EXPECT_EQ(load(), kMissing + folder() + u"/DB_VORN/WORKER.DAT"_s + kStopped);
    EXPECT_TRUE(idle());

    // The names in the last argument are left out of the written folder, so DOLGN.DAT is now the
    // file that is told.
    writeFolder(folder(), {}, {u"DOLGN"_s});
    EXPECT_EQ(load(), kMissing + folder() + u"/DB_VORN/DOLGN.DAT"_s + kStopped);

    Folder f;
    f.workers = {worker(1, u"Новый"_s)};
    writeFolder(folder(), f);
    // A known value to compare with afterwards: the refused load must leave the settings as they
    // were, not only the employee table.
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Name"_s, u"ПРЕЖНЕЕ"_s));
    UiHarness::click(window, u"RzCheckBox2"_s);
    // The box starts unticked, so one click ticks it. Without the tick TARBEL.INI is not needed,
    // and the load would go through instead of stopping.
    ASSERT_TRUE(window->Tabs[0]->details->isChecked());
    EXPECT_EQ(load(), kMissing + folder() + u"/TARBEL.INI"_s + kStopped);
    EXPECT_TRUE(idle());
    EXPECT_EQ(families(), before);
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ПРЕЖНЕЕ"_s);
}

// The employees counted as the dismissed box says, the log lines in the grid from its third
// row, the progress over every record, the window idle again; a second load starts the log anew.
TEST_F(Import_TarbelTest, AnAdv1LoadEndsWithItsCountAndItsLog)
{
    // One record for each outcome: a dismissed employee who depends on the box, one whose birth
    // date is refused though the person still loads, and one who is loaded in neither run.
    Worker dismissed = worker(1, u"Уволенный"_s);
    dismissed.dateOff = QDate(2005, 3, 15);
    Worker badBirth = worker(2, u"Новый"_s);
    badBirth.bday = u"1970-03-15"_s;
    Worker deleted = worker(3, u"Удаленный"_s);
    deleted.status = 0x10;
    Folder f;
    f.workers = {dismissed, badBirth, deleted};
    writeFolder(folder(), f);
    choose(0, folder());
    // The box starts ticked, so this click turns the dismissed employees off; the same click
    // further down turns them on again.
    UiHarness::click(window, u"RzCheckBox1"_s);
    ASSERT_FALSE(window->Tabs[0]->dismissed->isChecked());

    EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 1"_s);
    EXPECT_TRUE(idle());
    EXPECT_EQ(families(), QStringList({u"НОВЫЙ"_s}));
    // The progress counts the records read, not the persons written: all 3 pass, while the box
    // reports 1.
    EXPECT_EQ(window->RzProgressBar1->maximum(), 3);
    EXPECT_EQ(window->RzProgressBar1->value(), 3);
    const QList<QStringList> rows = {{u"Ошибка в реквизите"_s, u"Фамилия Имя Отчество сотрудника"_s},
                                     {{}, {}},
                                     {u"Дата рождения не загружена"_s, u"Новый Иван Ильич"_s}};
    EXPECT_EQ(gridRows(u"RzStringGrid1"_s), rows);

    UiHarness::click(window, u"RzCheckBox1"_s);
    // The count is 2 because the person from the first load is written again and counted again,
    // yet the table gains only the dismissed one and has no second НОВЫЙ.
    EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 2"_s);
    EXPECT_EQ(families(), QStringList({u"НОВЫЙ"_s, u"УВОЛЕННЫЙ"_s}));
    EXPECT_EQ(gridRows(u"RzStringGrid1"_s), rows) << "each load starts its log anew";
}

// With the details box ticked the settings file's keys are written, Reg_num among them even
// when the file has none of its parts; without it [Rekviz] is left alone.
TEST_F(Import_TarbelTest, TheDetailsBoxWritesTheEmployerDetails)
{
    Folder f;
    f.workers = {worker(1, u"Новый"_s)};
    writeFolder(folder(), f);
    writeSettings(folder(), {u"\"Наименование предприятия\",\"ооо ёлка\""_s, u"\"ИНН\",\"7701234567\""_s});
    IniFile& ini = base.databaseIni();
    // Neither key is given by the settings file, but they end differently: KPP is kept, while
    // Reg_num is rewritten with zeros once the box is ticked.
    ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Reg_num"_s, u"052-007-012345"_s));
    ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"KPP"_s, u"770101001"_s));
    choose(0, folder());

    EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 1"_s);
    EXPECT_EQ(ini.readString(u"Rekviz"_s, u"Reg_num"_s, {}), u"052-007-012345"_s) << "the box not ticked";
    EXPECT_EQ(ini.readString(u"Rekviz"_s, u"Name"_s, {}), QString());

    UiHarness::click(window, u"RzCheckBox2"_s);
    // load() accepts a single box, so this also shows that no question about another employer
    // comes up when the file has no registration number and the base has no INN yet.
    EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 1"_s);
    EXPECT_EQ(ini.readString(u"Rekviz"_s, u"Name"_s, {}), u"ООО ЁЛКА"_s);
    EXPECT_EQ(ini.readString(u"Rekviz"_s, u"INN"_s, {}), u"7701234567"_s);
    EXPECT_EQ(ini.readString(u"Rekviz"_s, u"KPP"_s, {}), u"770101001"_s) << "a key the file lacks is kept";
    EXPECT_TRUE(ini.valueExists(u"Rekviz"_s, u"Reg_num"_s));
    EXPECT_EQ(ini.readString(u"Rekviz"_s, u"Reg_num"_s, {}), u"000-000-000000"_s);
}

// TARBEL.INI of another employer than the base's is asked about, the numbers of both shown.
// Declined, nothing is written, the persons neither. Taken, the employer comes whole: every
// key of the former one the file does not give is cleared and named, one that held its default
// too (Tip, Regress), and the persons load.
TEST_F(Import_TarbelTest, AnotherEmployersSettingsAreAskedAboutAndTakenWhole)
{
    // The order of the cases matters: the declined one expects an empty employee table, which
    // would no longer hold after the taken one has loaded its person.
    const struct {
        const char* what;
        int answer;
        QString line;
        QString ended;
        QStringList families;
    } cases[] = {
        {"declined", box::cancel,
         u"Информация. Данные другого страхователя (рег. номер 087-001-000777, ИНН 5260000001) не загружены по "
         u"выбору пользователя."_s,
         u"Импорт окончен!\rЗагружено анкет: 0"_s, {}},
        {"taken", box::accept,
         u"Предупреждение. Данные другого страхователя (рег. номер 087-001-000777, ИНН 5260000001) загружены по "
         u"выбору пользователя."_s,
         u"Импорт окончен!\rЗагружено анкет: 1"_s, {u"НОВЫЙ"_s}},
    };
    Folder f;
    f.workers = {worker(1, u"Новый"_s)};
    writeFolder(folder(), f);
    // The three parts are padded with zeros to 3, 3 and 6 digits and joined: 87, 1 and 777 become
    // 087-001-000777, the number shown in the question and in the log.
    writeSettings(folder(), {u"\"Регион ПФР\",\"87\""_s, u"\"Номер района ПФР\",\"1\""_s,
                             u"\"Рег.номер в ПФР\",\"777\""_s, u"\"Наименование предприятия\",\"ооо волга\""_s,
                             u"\"ИНН\",\"5260000001\""_s});
    choose(0, folder());
    // Ticked once, before the loop; a click inside it would untick the box for the second case.
    UiHarness::click(window, u"RzCheckBox2"_s);
    IniFile& ini = base.databaseIni();
    // Regress is not set here, yet the load that is taken names it among the cleared keys, as the
    // base holds a value for it already.
    const QList<std::pair<QString, QString>> former = {{u"Tip"_s, u"1"_s},
                                                       {u"Reg_num"_s, u"052-007-012345"_s},
                                                       {u"Name"_s, u"ООО ЁЛКА"_s},
                                                       {u"INN"_s, u"7701234567"_s},
                                                       {u"KPP"_s, u"770101001"_s},
                                                       {u"OGRN"_s, u"1027700000000"_s},
                                                       {u"Street"_s, u"ЛЕНИНА"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so each starts from the full set of the former employer's
        // keys.
        for (const auto& [key, value] : former)
            ASSERT_TRUE(ini.writeString(u"Rekviz"_s, key, value));
        ui.boxes().forgetShown();
        // Answers are used in the order they are queued: the first goes to the question about the
        // employer, the second to the box that ends the load.
        ui.boxes().push(c.answer);
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn2"_s);

        // Has to stop the test on failure, since the next check indexes the first box.
        ASSERT_EQ(ui.boxes().shown().size(), 2);
        EXPECT_EQ(ui.boxes().shown()[0].text,
                  u"Реквизиты в TARBEL.INI другого страхователя\r(рег. номер 087-001-000777, ИНН 5260000001):\r"
                  u"загрузить?\r\rВ базе: рег. номер 052-007-012345, ИНН 7701234567\r"
                  u"В TARBEL.INI: рег. номер 087-001-000777, ИНН 5260000001"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.ended);
        EXPECT_TRUE(idle());
        EXPECT_EQ(families(), c.families);
        const QList<QStringList> told = gridRows(u"RzStringGrid1"_s).mid(2);
        const bool taken = c.answer == box::accept;
        QList<QStringList> expected = {{c.line, QString()}};
        if (taken) {
            // Expected only when the new employer is taken. A declined load leaves a single line
            // in the log, the one that tells of the user's choice.
            expected << QStringList{u"Информация. Реквизиты прежнего страхователя, которых нет в TARBEL.INI, "
                                    u"очищены: Tip, KPP, OGRN, Regress, Street."_s,
                                    QString()};
        }
        EXPECT_EQ(told, expected);
        // Covers both sides of the swap: keys the file gives change to its values, keys it lacks
        // end empty, and after a refusal all seven still hold the former values.
        const QList<std::pair<QString, QString>> now = {
            {u"Reg_num"_s, taken ? u"087-001-000777"_s : u"052-007-012345"_s},
            {u"Name"_s, taken ? u"ООО ВОЛГА"_s : u"ООО ЁЛКА"_s},
            {u"INN"_s, taken ? u"5260000001"_s : u"7701234567"_s},
            {u"Tip"_s, taken ? QString() : u"1"_s},
            {u"KPP"_s, taken ? QString() : u"770101001"_s},
            {u"OGRN"_s, taken ? QString() : u"1027700000000"_s},
            {u"Street"_s, taken ? QString() : u"ЛЕНИНА"_s}};
        for (const auto& [key, value] : now)
            EXPECT_EQ(ini.readString(u"Rekviz"_s, key, {}), value) << key.toStdString();
    }
}

// Namesakes of two numbers stay two persons, and 5,000 employees over 40 full names stay 5,000
// persons; the end counts the persons written, an employee the file holds twice once.
TEST_F(Import_TarbelTest, NamesakesOfOtherNumbersStayPersonsOfTheirOwnAndTheEndCountsThePersonsWritten)
{
    Folder f;
    f.numbers = Numbers::Decimals; // eleven digits take more than a LONG
    // The third record repeats the number of the first under the same name, so it is the same
    // person: three records, two persons. Only the second, with another number, is told as a
    // namesake.
    for (const qint64 regnomer : {10000791975LL, 10001583872LL, 10000791975LL}) {
        Worker w = worker(f.workers.size() + 1, u"Иванов"_s);
        w.fio3 = u"Иванович"_s;
        w.regnomer = regnomer;
        f.workers << w;
    }
    writeFolder(folder(), f);
    choose(0, folder());
    EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 2"_s);
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"100-007-919 75"_s, u"100-015-838 72"_s}));
    EXPECT_EQ(gridRows(u"RzStringGrid1"_s).mid(2),
              QList<QStringList>({{u"Однофамилец с другим страховым номером: ИВАНОВ ИВАН ИВАНОВИЧ 100-015-838 72. "
                                   u"Добавлен новый сотрудник."_s,
                                   u"Иванов Иван Иванович"_s}}));

    // The base is not emptied, so the two persons of the first load stay and are part of the
    // totals below.
    f.workers.clear();
    for (int i = 0; i < 5000; ++i) {
        // The remainder gives 40 family names with 125 employees each; record 40 is the first to
        // repeat a name, that of record 0.
        Worker w = worker(i + 1, u"Фамилия"_s + QString::number(i % 40));
        w.regnomer = checkedSnils(200'000'000 + i);
        f.workers << w;
    }
    writeFolder(folder(), f);
    EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 5000"_s);
    const QStringList families = this->families();
    // 5,000 new persons and the 2 from before make 5,002 rows. The different family names are the
    // 40 made here and ИВАНОВ, so 41.
    EXPECT_EQ(families.size(), 5002);
    EXPECT_EQ(QSet<QString>(families.cbegin(), families.cend()).size(), 41);
    const QStringList numbers = base.column(u"spisok.dbf"_s, u"snils"_s);
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 5002);
    // The two leading rows, then a line for each record except the first of each of the 40 names:
    // 2 + 4,960 = 4,962.
    EXPECT_EQ(gridRows(u"RzStringGrid1"_s).size(), 2 + 5000 - 40) << "each namesake of a number before is told";
}

// БЕЛОВ and БЕЛОВА under one number are not one person: БЕЛОВ is written, БЕЛОВА refused and
// named beside him, and a second load leaves them so.
TEST_F(Import_TarbelTest, AnEmployeeOfAnotherNamesNumberIsRefusedAndNamed)
{
    Folder f;
    f.numbers = Numbers::Decimals;
    const struct {
        const char16_t* family;
        const char16_t* name;
        const char16_t* father;
    } employees[] = {{u"Белов", u"Борис", u"Петрович"}, {u"Белова", u"Вера", u"Петровна"}};
    for (const auto& e : employees) {
        Worker w = worker(f.workers.size() + 1, QString::fromUtf16(e.family));
        w.fio2 = QString::fromUtf16(e.name);
        w.fio3 = QString::fromUtf16(e.father);
        // Both employees get this one number, which is the whole point of the data; the number
        // alone must not make them one person.
        w.regnomer = 10000791975LL;
        f.workers << w;
    }
    writeFolder(folder(), f);
    choose(0, folder());
    const QList<QStringList> refused = {{u"Ошибка. Страховой номер 100-007-919 75 в документе у БЕЛОВА ВЕРА ПЕТРОВНА, "
                                         u"в базе у БЕЛОВ БОРИС ПЕТРОВИЧ: документ не загружен."_s,
                                         u"Белова Вера Петровна"_s}};
    // In the first run БЕЛОВ is new to the base, in the second he is found there. The refusal, the
    // count of 1 and the table must come out the same in both.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(load(), u"Импорт окончен!\rЗагружено анкет: 1"_s);
        EXPECT_EQ(gridRows(u"RzStringGrid1"_s).mid(2), refused);
        EXPECT_EQ(families(), QStringList{u"БЕЛОВ"_s});
        EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList{u"100-007-919 75"_s});
    }
}

// A damaged file of the folder, or a table of the base that another program holds shut, ends
// the load with its error naming it; the window is idle again and no person is written.
TEST_F(Import_TarbelTest, AFileThatDoesNotOpenEndsTheLoadWithTheWindowIdle)
{
    Folder f;
    f.workers = {worker(1, u"Новый"_s)};
    writeFolder(folder(), f);
    choose(0, folder());
    const QString anket = QDir(dbVorn(folder())).filePath(u"ANKET.DAT"_s);
    // Cut short after the folder is written, so the file is present and the load fails on opening
    // it, not on the check for missing files.
    clarion::truncateFile(anket, 60);
    EXPECT_TRUE(load().contains(u"ANKET.DAT"_s)) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(idle());
    EXPECT_EQ(families(), QStringList());

    // Writes the damaged file whole again, leaving the held table as the one obstacle for the
    // second load.
    writeFolder(folder(), f);
    QFile held(QDir(base.databasePath()).filePath(u"dolgn.dbf"_s));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // flock ties a lock to the open file, not to the process, so the window's own opening of the
    // table conflicts with this one although both happen in the test. LOCK_NB makes a lock that
    // cannot be had fail at once instead of waiting.
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
    // The text is kept so that the lock can be released before any check runs and before the
    // employee table is read.
    const QString told = load();
    ::flock(held.handle(), LOCK_UN);
    EXPECT_TRUE(told.contains(u"dolgn.dbf"_s)) << told.toStdString();
    EXPECT_TRUE(idle());
    EXPECT_EQ(families(), QStringList());
}

// ---------------------------------------------------------------------------------------------
// The printed log.

// "Печать результатов" with the program's template: the framed cells of the one preview, a
// row of the tab's log a line, top to bottom.
class Import_TarbelPrintTest : public Import_TarbelTest {
protected:
    QList<QStringList> printLog(const QString& button)
    {
        const QString name = u"zagr_vorn.fr3"_s;
        // QFile::copy does not overwrite, so a template left by an earlier call has to go first;
        // one test prints twice.
        QFile::remove(QDir(base.reportPath()).filePath(name));
        EXPECT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/"_s + name),
                                QDir(base.reportPath()).filePath(name)));
        // Declared outside the interceptor because the cells collected below point into its pages;
        // it must stay alive and unchanged until the rows are built.
        PreparedDocument document;
        int shown = 0;
        setPreviewInterceptor([&](const Report& report) {
            ++shown;
            document = report.document();
        });
        ui.boxes().forgetShown();
        UiHarness::click(window, button);
        // The interceptor refers to local variables of this call, so it must be removed before
        // they go out of scope.
        setPreviewInterceptor({});
        EXPECT_EQ(shown, 1) << ui.boxes().lastText().toStdString();
        QList<const PreparedItem*> cells;
        for (const PreparedPage& page : document.pages) {
            for (const PreparedItem& item : page.items) {
                // The frame is what tells a cell of the table from other text on the page, such as
                // a title.
                if (item.kind == PreparedItem::Kind::Text && item.frameSides != 0)
                    cells << &item;
            }
        }
        // Items need not come in reading order. Sorting by top and then left puts the two cells of
        // a line side by side, which the pairing below depends on.
        std::stable_sort(cells.begin(), cells.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return std::pair(a->rect.top(), a->rect.left()) < std::pair(b->rect.top(), b->rect.left());
        });
        QList<QStringList> rows;
        // Takes the cells two at a time, message then name: six cells give three rows. A last cell
        // without a partner is left out, not read past the end.
        for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
            rows << QStringList({cells[i]->text, cells[i + 1]->text.simplified()});
        return rows;
    }
};

// Only the first tab is loaded, so its print has three rows and the second tab's just the heading
// and the empty row. A print that took the wrong tab's log would show the birth date line twice.
TEST_F(Import_TarbelPrintTest, EachTabPrintsItsOwnLogWithTheHeadingAndTheEmptyRow)
{
    Worker badBirth = worker(1, u"Новый"_s);
    badBirth.bday = u"1970-03-15"_s;
    Folder f;
    f.workers = {badBirth};
    writeFolder(folder(), f);
    choose(0, folder());
    load();
    const QStringList heading = {u"Ошибка в реквизите"_s, u"Фамилия Имя Отчество сотрудника"_s};
    EXPECT_EQ(printLog(u"RzBitBtn3"_s),
              QList<QStringList>({heading, {{}, {}}, {u"Дата рождения не загружена"_s, u"Новый Иван Ильич"_s}}));
    // The second print button sits on the second page, so that page is brought to the front before
    // the click.
    window->RzPageControl1->setCurrentIndex(1);
    EXPECT_EQ(printLog(u"RzBitBtn9"_s), QList<QStringList>({heading, {{}, {}}}));
}

} // namespace
} // namespace vorn::test::import_tarbel_test

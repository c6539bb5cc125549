/*
 * Drives the application export windows through their real widgets and compares the outcome on
 * screen, in the dbf work tables, in the ini settings and on disk. A test fills the base through
 * rows, opens a window for one kind, sets its controls and clicks; packets are first formed into
 * the work tables and from there written to files. Base, settings and work tables outlive a
 * window, so rounds of a loop see what earlier ones left unless they reset it. Answers to message
 * boxes and folder dialogs are queued before the click that raises them, and a window is left
 * before the next one opens.
 */
#include "ApplicationFixture.h"
#include "tests/export2010/FakeCheckerProgram.h"
#include "tests/export2010/WrittenPacketChecks.h"

#include "export2010/View_html.h"
#include "export2010/XML_edit.h"
#include "platform/text/Codepage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::v_applications_test {
namespace {

using Kind = ApplicationKind;
using testing::UiHarness;

// The buttons that need formed packets. The label button belongs to the same group but has a
// different name in the Dsv3 window, so a test that wants it adds it to this list.
const QStringList kActionButtons = {u"RzBitBtn7"_s, u"RzBitBtn8"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s};

// Captions shared by all the kinds. The label button is left out because both its name and its
// caption depend on the kind.
const std::pair<QString, QString> kButtonCaptions[] = {
    {u"RzBitBtn2"_s, u"Выгрузить"_s},          {u"RzBitBtn7"_s, u"Запись пачек в файлы"_s},
    {u"RzBitBtn8"_s, u"Печать пачек"_s},       {u"RzBitBtn10"_s, u"Проверка пачки"_s},
    {u"RzBitBtn11"_s, u"Просмотр пачки в XML"_s}, {u"RzBitBtn1"_s, u"Выход"_s},
};

// Adds stateless look-ups by object name to the window fixture, so a renamed control shows up here
// as a failed look-up.
class V_applicationsTest : public ApplicationWindowFixture {
protected:
    static bool has(const QWidget* window, const QString& name)
    {
        // findChild searches at any depth and also finds hidden widgets, so this tells whether the
        // window has the control at all, not whether the user sees it.
        return window->findChild<QWidget*>(name) != nullptr;
    }

    static QStringList labels(const QWidget* window)
    {
        QStringList texts;
        // Hidden labels are gathered too, in child order rather than screen order, so callers
        // should test for membership and not for position.
        for (const QLabel* label : window->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    static QStringList titles(const QWidget* window, const QString& grid)
    {
        // The captions come from the model in its own column order, so hiding or moving a column
        // in the view would not change the result.
        const QAbstractItemModel* model = UiHarness::grid(window, grid)->datasetModel();
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
        return texts;
    }

    // A packet file's text, empty when there is none.
    static QString readXml(const QString& path)
    {
        QFile file(path);
        // Decoding from cp1251 lets Cyrillic tags be compared with ordinary string literals. A
        // file that cannot be opened gives an empty text, which makes a contains() check fail
        // instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? decode(file.readAll(), Codepage::Cp1251) : QString();
    }

    // RzPanel2 must exist in the window, as the pointer is used at once. isVisible() is also false
    // while a parent is hidden, so a false result means something only for a window that is on
    // screen.
    static bool busyShown(const QWidget* window) { return window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible(); }
};

// Each window opens with its own title, sort choices, packet size and department row, its
// work tables emptied and its actions off; forming turns the actions on, the writing among
// them.
TEST_F(V_applicationsTest, EachWindowOpensWithItsFrame)
{
    rows.oneOfEachKind();
    const QStringList threeOrders = {u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"СТРАХОВОЙ НОМЕР"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s};
    // Drops the personnel number; the Adv8 and Dsv3 windows offer just the first two orders.
    const QStringList twoOrders = threeOrders.mid(0, 2);
    const struct {
        Kind kind;
        QString title;
        QStringList orders;
        bool packetSize;
        bool departments;
        QString labelButton;
        // Reads as packet number, count, document kind and the numbers of the documents: "2 2
        // ДСВ-3 10: 10,10" is packet 2 with two entries of register 10.
        QString packet; // as formed
    } cases[] = {
        {Kind::Adv1, u"Выгрузка анкет застрахованных лиц"_s, threeOrders, true, true, u"RzBitBtn9"_s,
         u"2 1 АДВ-1: 1"_s},
        {Kind::Adv2, u"Выгрузка заявлений об обмене страхового свидетельства"_s, threeOrders, true, true,
         u"RzBitBtn9"_s, u"2 1 АДВ-2: 10"_s},
        {Kind::Adv3, u"Выгрузка заявлений о выдаче дубликата страхового свидетельства"_s, threeOrders, true, true,
         u"RzBitBtn9"_s, u"2 1 АДВ-3: 10"_s},
        {Kind::Adv8, u"Выгрузка сведений о смерти застрахованных лиц"_s, twoOrders, true, false, u"RzBitBtn9"_s,
         u"2 1 АДВ-8: 10"_s},
        {Kind::Dsv1, u"Выгрузка заявлений на дополнительные страховые взносы"_s, threeOrders, true, true,
         u"RzBitBtn9"_s, u"2 1 ДСВ-1: 10"_s},
        {Kind::Dsv3, u"Выгрузка реестров ЗЛ на дополнительные страховые взносы"_s, twoOrders, false, false,
         u"RzBitBtn12"_s, u"2 2 ДСВ-3 10: 10,10"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // What an earlier export left goes.
        rows.append(u"vygr_p.dbf"_s, {{u"pachka"_s, 3}, {u"doc"_s, u"СЗВ-6-1"_s}});
        // Both work tables get a row before opening. Without them the emptiness checks below would
        // pass in the first round even if opening cleared nothing.
        rows.append(u"vygr_s.dbf"_s, {{u"pachka"_s, 3}, {u"npp"_s, 1}});
        ApplicationExportWindow* window = open(c.kind);
        // The host's menu stays off as long as the export window is open; the end of the round
        // checks that it comes back.
        EXPECT_FALSE(ui.host().menuEnabled());
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(UiHarness::text(window, u"RzLabel1"_s), c.title);
        EXPECT_EQ(window->size(), QSize(800, 508));
        EXPECT_EQ(items(window, u"RzComboBox1"_s), QStringList({u"ПОЛНЫМ СПИСКОМ"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s}));
        EXPECT_EQ(UiHarness::text(window, u"RzComboBox1"_s), u"ПОЛНЫМ СПИСКОМ"_s);
        EXPECT_EQ(items(window, u"RzComboBox2"_s), c.orders);
        EXPECT_EQ(UiHarness::text(window, u"RzComboBox2"_s), u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s);
        EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), u"15.03.2011"_s);
        const QStringList shownLabels = labels(window);
        for (const QString& label : {u"Вид выгрузки:"_s, u"Начать нумерацию пачек с:"_s, u"Сортировка по:"_s,
                                     u"Дата формирования пачек (описи) документов:"_s, u"Список пачек:"_s,
                                     u"Содержание пачки:"_s})
            EXPECT_TRUE(shownLabels.contains(label)) << label.toStdString();
        for (const auto& [button, caption] : kButtonCaptions)
            EXPECT_EQ(UiHarness::text(window, button), caption) << button.toStdString();
        EXPECT_EQ(titles(window, u"DBGridEh1"_s), QStringList({u" "_s, u"Пачка"_s, u"Количество"_s, u"Документ"_s}));
        EXPECT_EQ(titles(window, u"DBGridEh2"_s), QStringList({u"№п/п"_s, u"Фамилия Имя Отчество"_s}));
        const DataGrid* contents = UiHarness::grid(window, u"DBGridEh2"_s);
        EXPECT_LE(contents->columnViewportPosition(1) + contents->columnWidth(1), contents->viewport()->width())
            << "the name column fits the grid";
        EXPECT_EQ(has(window, u"RzSpinEdit2"_s), c.packetSize);
        EXPECT_EQ(labels(window).contains(u"Количество в пачке:"_s), c.packetSize);
        // The size field is read only where it exists; the Dsv3 window has none, since a register
        // is not split.
        if (c.packetSize) {
            EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit2"_s), u"200"_s);
        }
        for (const QString& name : {u"RzCheckBox1"_s, u"RzBitBtn3"_s, u"RzPanel3"_s})
            EXPECT_EQ(has(window, name), c.departments) << name.toStdString();
        EXPECT_EQ(UiHarness::text(window, c.labelButton),
                  c.kind == Kind::Dsv3 ? u"Этикетка Список"_s : u"Этикетка Опись Список"_s);
        // The two label buttons exclude each other: Dsv3 has RzBitBtn12, the other kinds have
        // RzBitBtn9.
        EXPECT_FALSE(has(window, c.kind == Kind::Dsv3 ? u"RzBitBtn9"_s : u"RzBitBtn12"_s));
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_TRUE(rows.rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
        for (const QString& button : kActionButtons + QStringList{c.labelButton})
            EXPECT_FALSE(enabled(window, button)) << button.toStdString();

        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(formed(c.kind), QStringList{c.packet});
        // Checked straight after the click, so by then the forming must be over and its busy panel
        // gone.
        EXPECT_FALSE(busyShown(window));
        EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
        for (const QString& button : kActionButtons + QStringList{c.labelButton})
            EXPECT_TRUE(enabled(window, button)) << button.toStdString();
        // Every later lock of the window gives the writing back.
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
        window->leave();
        UiHarness::settle();
        EXPECT_TRUE(ui.host().menuEnabled());
        // Leaving must not clear the work tables; it is the next opening that empties them.
        EXPECT_EQ(formed(c.kind), QStringList{c.packet}) << "the packets stay for the next export window";
    }
}

// The first packet number follows the year's counter of the formation date, read once at
// opening, unless the counter is off.
TEST_F(V_applicationsTest, TheStartNumberFollowsTheYearsCounter)
{
    // With 12 stored the start is 13. A year without a number starts at 2, while with counting off
    // the start is 1 whatever is stored.
    const struct {
        std::optional<QString> stored; // [Nom_pach] Year_2011
        bool counting;                 // [Memory] Nom_pach
        QString start;
    } cases[] = {
        {u"12"_s, true, u"13"_s},
        {std::nullopt, true, u"2"_s},
        {u"12"_s, false, u"1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        // Removes what the round before stored. Otherwise the second case would still find 12 for
        // 2011 and start at 13 instead of 2.
        ASSERT_TRUE(base.databaseIni().eraseSection(u"Nom_pach"_s));
        // A decoy for the wrong year: a window that ignored the year of its date could pick up 40
        // and start at 41.
        ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2010"_s, u"40"_s));
        if (c.stored) {
            ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, *c.stored));
        }
        // Has to be written before the window opens, because the start number is worked out at
        // opening.
        ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Nom_pach"_s, c.counting));
        ApplicationExportWindow* window = open(Kind::Adv2);
        EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), c.start);
        // Moves the date to the year that has 40 stored, so a counter read again on a date change
        // would show up as 41.
        UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"01.02.2010"_s);
        EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), c.start) << "another year later changes nothing";
        window->leave();
        UiHarness::settle();
    }
}

// "Выгрузить" checks its fields in their order, telling what is missing with the focus on it,
// and forms nothing.
TEST_F(V_applicationsTest, FormingAsksForWhatIsMissing)
{
    rows.oneOfEachKind();
    struct Case {
        QString control;
        QString message;
    };
    // Each case blanks one field and leaves the others at their defaults, so the message shown can
    // come from that field alone.
    const Case cases[] = {
        {u"RzComboBox1"_s, u"Вид выгрузки\rдолжен быть указан."_s},
        {u"RzComboBox2"_s, u"Сортировка\rдолжна быть указана."_s},
        {u"DBDateTimeEditEh1"_s, u"Дата формирования пачек\rдолжна быть указана."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A fresh window per case brings back the default values that the previous case blanked.
        ApplicationExportWindow* window = open(Kind::Adv1);
        // A combo box is emptied by selecting index -1, the date field by clearing its text; the
        // cast tells the two apart.
        if (auto* list = qobject_cast<QComboBox*>(UiHarness::control(window, c.control)))
            list->setCurrentIndex(-1);
        else
            UiHarness::setText(window, c.control, QString());
        // Forgets earlier boxes, so the exact comparison below covers this click alone.
        ui.boxes().forgetShown();
        clickAndAccept(window, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().texts(), QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, c.control));
        EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
        EXPECT_FALSE(enabled(window, u"RzBitBtn8"_s));
        window->leave();
        UiHarness::settle();
    }
}

// The user's choices shape the packets: the packet size, the marked documents only (none
// marked forms nothing and says nothing), and one packet per DSV-3 register in number order,
// whole, under either sort.
TEST_F(V_applicationsTest, FormsAsTheUserChooses)
{
    // 401 persons give two full packets of 200 and a last one of 1; with size 150 the same persons
    // give 150, 150 and 101.
    rows.manyPersons(401);
    // The registers are added out of order. Sorting by number gives 1, 2, 11, where sorting as
    // text would put 11 before 2. The 250 entries exceed the usual packet size of 200 yet stay in
    // one packet, and the empty register 5 gets no packet, hence the counts 3, 1, 250.
    rows.register_(11, 250);
    rows.register_(2, 1);
    rows.register_(1, 3);
    rows.register_(5, 0);
    struct Case {
        Kind kind;
        // Runs on the open window before the forming; an empty body keeps the defaults.
        std::function<void(QWidget*)> choose;
        QStringList packets; // "pachka kol"
    };
    const Case cases[] = {
        {Kind::Adv1, [](QWidget*) {}, {u"2 200"_s, u"3 200"_s, u"4 1"_s}},
        {Kind::Adv1, [](QWidget* w) { UiHarness::setText(w, u"RzSpinEdit2"_s, u"150"_s); },
         {u"2 150"_s, u"3 150"_s, u"4 101"_s}},
        {Kind::Adv1, [](QWidget* w) { UiHarness::setText(w, u"RzComboBox1"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s); }, {}},
        {Kind::Dsv3, [](QWidget*) {}, {u"2 3"_s, u"3 1"_s, u"4 250"_s}},
        {Kind::Dsv3, [](QWidget* w) { UiHarness::setText(w, u"RzComboBox2"_s, u"СТРАХОВОЙ НОМЕР"_s); },
         {u"2 3"_s, u"3 1"_s, u"4 250"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packets.join(u',').toStdString());
        ApplicationExportWindow* window = open(c.kind);
        c.choose(window);
        ui.boxes().forgetShown();
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_TRUE(ui.boxes().shown().isEmpty()) << ui.boxes().lastText().toStdString();
        const DataGrid* packets = UiHarness::grid(window, u"DBGridEh1"_s);
        QStringList shown;
        // Column 0 is the one with the blank title, so the packet number and count are in columns
        // 1 and 2.
        for (const QStringList& row : UiHarness::gridRows(*packets))
            shown << row.value(1) + u' ' + row.value(2);
        EXPECT_EQ(shown, c.packets);
        // The actions follow the outcome: on when packets were formed, off when the selection came
        // out empty.
        for (const QString& button : kActionButtons)
            EXPECT_EQ(enabled(window, button), !c.packets.isEmpty()) << button.toStdString();
        if (c.kind == Kind::Dsv3) {
            EXPECT_EQ(formed(c.kind).value(0), u"2 3 ДСВ-3 1: 1,1,1"_s);
            // Both sorts give the same packets, so only the order inside a packet tells them
            // apart: by name person 001 comes first, by insurance number person 003.
            const QString first = c.packets.isEmpty() ? QString()
                                  : UiHarness::text(window, u"RzComboBox2"_s) == u"СТРАХОВОЙ НОМЕР"_s
                                      ? u"Р1-003 ИМЯ ОТЧЕСТВО"_s
                                      : u"Р1-001 ИМЯ ОТЧЕСТВО"_s;
            // The contents grid shows the first packet from its first row.
            EXPECT_EQ(UiHarness::gridRow(*UiHarness::grid(window, u"DBGridEh2"_s), 0),
                      QStringList({u"1"_s, first}));
        }
        window->leave();
        UiHarness::settle();
    }
}

// The departments accepted in the panel choose the persons of each window with the filter;
// the ticks stay in otdel.dbf.
TEST_F(V_applicationsTest, DepartmentsChooseThePersons)
{
    rows.department(3, u"ЦЕХ"_s);
    rows.department(5, u"СКЛАД"_s);
    rows.department(7, u"ОХРАНА"_s);
    // Pairs of person and department. Person 4 has department 0, which matches none of the three
    // added above, so he must drop out under the filter and return without it.
    const std::pair<qint64, qint64> persons[] = {{1, 3}, {2, 5}, {3, 7}, {4, 0}};
    for (const auto& [num, department] : persons) {
        rows.person(num, u"Ф%1"_s.arg(num), u"ИМЯ"_s, u"ОТЧЕСТВО"_s, u"000-000-00%1 00"_s.arg(num),
                    {{u"otdel"_s, department}});
        // Application numbers are ten times the person's number, so 10 and 30 in a packet stand
        // for persons 1 and 3. Adv1 needs no such row, its packets list the persons themselves.
        for (const QString& table : {u"adv2.dbf"_s, u"adv3.dbf"_s, u"dsv1.dbf"_s})
            rows.application(table, num * 10, num);
    }
    const struct {
        Kind kind;
        QString packet;
    } cases[] = {
        {Kind::Adv1, u"2 2 АДВ-1: 1,3"_s},
        {Kind::Adv2, u"2 2 АДВ-2: 10,30"_s},
        {Kind::Adv3, u"2 2 АДВ-3: 10,30"_s},
        {Kind::Dsv1, u"2 2 ДСВ-1: 10,30"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.toStdString());
        ApplicationExportWindow* window = open(c.kind);
        auto* onlyDepartments = UiHarness::control<QCheckBox>(window, u"RzCheckBox1"_s);
        // From the second round on, otdel.dbf still holds the ticks of the round before, yet they
        // must not switch the filter on by themselves.
        EXPECT_FALSE(onlyDepartments->isChecked()) << "a new window has no filter";
        // While the panel is open only the panel works; closed, the packets' actions are back.
        UiHarness::click(window, u"RzBitBtn2"_s);
        // The packets are formed before the panel opens, so RzBitBtn8 was on and its being off now
        // is due to the panel.
        UiHarness::click(window, u"RzBitBtn3"_s);
        EXPECT_TRUE(window->findChild<QWidget*>(u"RzPanel3"_s)->isVisible());
        for (const QString& control : {u"RzBitBtn2"_s, u"RzBitBtn8"_s, u"RzBitBtn1"_s, u"RzComboBox1"_s,
                                       u"RzSpinEdit2"_s, u"DBDateTimeEditEh1"_s, u"DBGridEh1"_s})
            EXPECT_FALSE(enabled(window, control)) << control.toStdString();
        UiHarness::click(window, u"RzBitBtn4"_s);
        EXPECT_TRUE(enabled(window, u"RzBitBtn8"_s));
        EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
        // The indexes are rows of the panel: 0 and 2 are departments 3 and 7, which leaves persons
        // 1 and 3.
        chooseDepartments(window, {0, 2});
        EXPECT_TRUE(onlyDepartments->isChecked());
        EXPECT_EQ(rows.rows(u"otdel.dbf"_s, {u"check"_s}),
                  QList<QStringList>({{u"true"_s}, {u"false"_s}, {u"true"_s}}));
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(formed(c.kind), QStringList{c.packet});
        // Unticked, the filter is off and every person is formed again.
        onlyDepartments->click();
        UiHarness::click(window, u"RzBitBtn2"_s);
        // The first two fields are packet number and count: packet 2 with all four persons. The
        // number is still 2 because forming alone does not advance the counter.
        EXPECT_EQ(formed(c.kind).value(0).section(u' ', 0, 1), u"2 4"_s);
        window->leave();
        UiHarness::settle();
    }
}

// A selection that cannot be read is told, naming the table, and leaves no packets of an
// earlier forming behind; the window works on.
TEST_F(V_applicationsTest, AFailedSelectionLeavesNoPackets)
{
    rows.oneOfEachKind();
    ApplicationExportWindow* window = open(Kind::Adv2);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Without a packet from a successful forming, the empty grid after the failed one would prove
    // nothing.
    ASSERT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 1);
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"adv2.dbf"_s)));

    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn2"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    // Only the table's name is required, in either case; the rest of the wording is left open.
    EXPECT_TRUE(ui.boxes().lastText().contains(u"adv2"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 0);
    // The work table is checked besides the grid, as a cleared view could still hide packets left
    // in the table.
    EXPECT_EQ(formed(Kind::Adv2), QStringList());
    for (const QString& button : kActionButtons)
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    // Forming stays available, so the user can try again once the table is back.
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    EXPECT_FALSE(busyShown(window));
    window->leave();
}

// Writing "Отмеченные" packets 3 and 5 writes those two, keeps 5 and numbers the next forming
// from 6; writing packet 3 again, current and declined, keeps the old file and the counter.
TEST_F(V_applicationsTest, WritesTheMarkedPacketsAndKeepsTheLastNumber)
{
    rows.manyPersons(5);
    ApplicationExportWindow* window = open(Kind::Adv1);
    // Starting at 3 with one person per packet, five persons give packets 3 to 7; rows 0 and 2 are
    // then packets 3 and 5.
    UiHarness::setText(window, u"RzSpinEdit1"_s, u"3"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"1"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    ASSERT_EQ(UiHarness::grid(window, u"DBGridEh1"_s)->rowCount(), 5);
    tickPackets(window, {0, 2}); // packets 3 and 5

    const QString out = folder(u"out"_s);
    // Queued in the order the window asks: which packets, which folder, then the closing message.
    ui.boxes().push(box::marked);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
    EXPECT_EQ(ui.dialogs().titles(), QStringList{u"Выберите каталог для записи"_s});
    // entryList sorts by name, so the order is stable; an exact match also proves that packets 4,
    // 6 and 7 were not written.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({packetFileName(u"00003"_s), packetFileName(u"00005"_s)}));
    // The counter keeps the highest number written, 5, and not the highest formed, 7.
    EXPECT_EQ(settings(u"Nom_pach"_s, {u"Year_2011"_s}), QStringList{u"5"_s});
    EXPECT_EQ(base.programIni().readString(u"Memory"_s, u"Vygr_Directory"_s, {}), out);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"6"_s) << "the next forming follows the packets written";
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    EXPECT_FALSE(busyShown(window));

    const QString third = QDir(out).filePath(packetFileName(u"00003"_s));
    {
        QFile old(third);
        // Known contents make an overwrite visible. The enclosing block closes the file, so the
        // bytes are on disk before the window meets it.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
    }
    // Makes packet 3 the current one for the write that is declined next.
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(0);
    declineOverwrite(window, ui, out, 3, true);
    EXPECT_EQ(fileBytes(third), "old");
    EXPECT_EQ(settings(u"Nom_pach"_s, {u"Year_2011"_s}), QStringList{u"5"_s});

    // Another formation date since the forming names the file and the counter by its year.
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"01.02.2012"_s);
    ui.boxes().forgetShown();
    ui.boxes().push(box::current);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
    // The packet is not formed again and stays number 3; only the year in its name differs. The
    // copy is needed because replace() changes the string in place.
    const QString in2012 = QDir(out).filePath(QString(packetFileName(u"00003"_s)).replace(u"2011"_s, u"2012"_s));
    EXPECT_TRUE(readXml(in2012).contains(u"<ДатаСоставления>01.02.2012</ДатаСоставления>"_s));
    // Each year has its own counter: 2012 gets 3 from this write and 2011 keeps its 5.
    EXPECT_EQ(settings(u"Nom_pach"_s, {u"Year_2011"_s, u"Year_2012"_s}), QStringList({u"5"_s, u"3"_s}));
    // Unlike a mere date change, a write refreshes the start number, here 3 + 1 for 2012 and not 6
    // from 2011.
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"4"_s) << "the counter of the year the date now gives";
    window->leave();
}

// A person gone from the base since the forming stops the writing at his packet with a
// message that asks for a new forming; the packets before it stay written and counted, and
// the window is given back.
TEST_F(V_applicationsTest, APersonGoneSinceTheFormingStopsTheWriting)
{
    rows.manyPersons(3);
    ApplicationExportWindow* window = open(Kind::Adv1);
    // One person per packet gives packets 2, 3 and 4, so person 2 sits alone in packet 3, with one
    // packet before it and one after.
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"1"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    {
        DbfTable anket;
        anket.open(base.databasePath(), u"anket.dbf"_s);
        anket.first();
        anket.next();
        // Makes sure the second row really is person 2 before it is deleted, since the message
        // expected below names him and his packet.
        ASSERT_EQ(anket.value(u"num"_s).toInt(), 2);
        anket.remove();
    }
    const QString out = folder(u"out"_s);
    writeAll(window, out);
    // The exact list also shows that the usual closing message about written packets does not
    // appear after a stop.
    EXPECT_EQ(ui.boxes().texts(),
              QStringList({u"Какие пачки записывать?"_s,
                           u"Документ АДВ-1 №2 пачки №3 не найден в базе.\rСформируйте пачки заново."_s}));
    // Packet 4 is missing too, although its person still exists: the writing stops at the first
    // gap and does not skip it. The counter therefore ends at 2.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{packetFileName(u"00002"_s)});
    EXPECT_EQ(settings(u"Nom_pach"_s, {u"Year_2011"_s}), QStringList{u"2"_s});
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
    EXPECT_FALSE(busyShown(window));
    window->leave();
}

// Before the first write of a window its check and view look in no folder: a file of the
// packet's name on the desktop, or in the working folder, is not taken for it.
TEST_F(V_applicationsTest, BeforeAnyWriteNoFolderIsLookedIn)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString oldWorking = QDir::currentPath();
    // Restores the environment even when an ASSERT leaves the test early. Declared after home, the
    // guard runs before the temporary folder is deleted, so the process is no longer working
    // inside it by then.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QDir::setCurrent(oldWorking);
    });
    qputenv("HOME", home.path().toLocal8Bit());
    // On Linux the desktop folder can be set in a file under the configuration folder, so
    // redirecting HOME alone might still lead to the user's real desktop.
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(u".config"_s).toLocal8Bit());
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Ends the test before anything is written if the desktop still lies outside the temporary
    // home.
    ASSERT_TRUE(desktop.startsWith(home.path())) << desktop.toStdString();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    for (const QString& where : {desktop, home.path()}) {
        QDir().mkpath(where);
        // The decoy bears the name of packet 2, the number the single packet formed below
        // receives, so a window that searched either folder would find it.
        QFile written(QDir(where).filePath(packetFileName(u"00002"_s)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("<ФайлПФР/>");
    }
    rows.manyPersons(1);
    ApplicationExportWindow* window = openFormed(Kind::Adv1);
    expectNotWrittenYet(window, ui);
    // No viewer may have been opened, which would mean that a decoy was taken for the packet.
    EXPECT_TRUE(window->findChildren<TfXML_edit*>().isEmpty());
    window->leave();
}

// Check and view find the written file of the current packet, six digits and all, in the
// folder of the last write and under the year chosen now; before any write they say so.
TEST_F(V_applicationsTest, ChecksAndViewsTheWrittenFileOfTheCurrentPacket)
{
    const QString checker = folder(u"CheckXML"_s);
    installFakeChecker(base.programIni(), checker);
    rows.manyPersons(2);
    ApplicationExportWindow* window = open(Kind::Adv1);
    // Two persons at one per packet give 99999 and 100000; the second number outgrows the five
    // digits to which file names are otherwise padded.
    UiHarness::setText(window, u"RzSpinEdit1"_s, u"99999"_s);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"1"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(1);

    expectNotWrittenYet(window, ui);

    const QString out = folder(u"out"_s);
    writeAll(window, out);
    const QString second = QDir(out).filePath(packetFileName(u"100000"_s));
    ASSERT_TRUE(QFile::exists(second));

    // Selected again so that the check does not depend on which row the writing leaves current.
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(1);
    expectViewedAndChecked(window, ui, second, checker);

    // Another formation date: that year's packet was never written.
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"15.03.2012"_s);
    clickAndAccept(window, u"RzBitBtn10"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Прежде чем проверять пачки\rих необходимо записать в файлы!"_s);
    window->leave();
}

} // namespace
} // namespace vorn::test::v_applications_test

/*
 * Runs a list window, its editor and its picker through their own controls over small DBF tables,
 * and compares grid cells, message boxes and stored columns with fixed values. The fixture fills
 * the tables before each test, and a test opens the list on top of them, alone or with another
 * window as its parent. An answer for a message box is queued before the click that raises the
 * box, because the box is shown and answered inside that click and its text is read right after.
 * Lists opened without a parent end with leave(), while a pick closes its list by itself.
 */
#include "SampleWindows.h"

#include "platform/dbf/DbfTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Picking.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using testing::Previews;
using testing::UiHarness;

// Three persons of the base, ordered by name ИВАНОВ, ПЕТРОВ, СИДОРОВ (numbers 3, 1, 12), and
// SZV-6 forms of the first and the last.
class KitTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // Rows are stored as ПЕТРОВ, ИВАНОВ, СИДОРОВ, which is neither the name order nor the
        // tabnum order (5, 7, 20), so a grid that ignored its order would fail the column checks.
        // Tests that read the table back rely on this stored order.
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"check"_s},
             {{1, 20, u"112-233-445 95"_s, u"ПЕТРОВ"_s, u"ПЕТР"_s, false},
              {3, 7, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, false},
              {12, 5, QString(), u"СИДОРОВ"_s, u"СИДОР"_s, false}});
        // Person 12 has no row here. A fourth person therefore lands at index 3 of spisok.dbf but
        // at index 2 of this table.
        base.fill(u"anket.dbf"_s, {u"num"_s, u"inn"_s, u"d_zapol"_s},
             {{1, u"770100000001"_s, QDate(2010, 1, 10)}, {3, u"770100000003"_s, QDate(2010, 1, 11)}});
        // The two forms of person 3 are stored with 2011 before 2010, so showing them by period
        // needs a real ordering. Persons 12 and 1 have one form each.
        base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s},
             {{1, 3, 2011, 1, u"ИСХД"_s}, {2, 12, 2010, 2, u"ИСХД"_s}, {3, 3, 2010, 2, u"КОРР"_s}, {4, 1, 2011, 2, u"ИСХД"_s}});
    }

    void fill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows)
    {
        base.fill(table, fields, rows);
    }

    // Gives the cells as text in stored order, not in the order of the list; a logical value reads
    // as "true" or "false" and a date in ISO form.
    QStringList stored(const QString& table, const QString& field) { return base.column(table, field); }

    // A one-band template of the report folder printing the dataset's rows with the text.
    void writeTemplate(const QString& name, const QString& text)
    {
        // The text goes into an XML attribute and its field references contain double quotes, so
        // it must be escaped or the template would not parse.
        const QString xml = u"<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">"
                            u"<TfrxMasterData Name=\"B1\" Top=\"0\" Height=\"20\" DataSetName=\"frxDBDataset1\">"
                            u"<TfrxMemoView Name=\"M1\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"20\" Text=\"%1\"/>"
                            u"</TfrxMasterData></TfrxReportPage></TfrxReport>"_s.arg(text.toHtmlEscaped());
        QFile file(QDir(base.reportPath()).filePath(name));
        // A failed assertion leaves this helper but not the calling test. ASSERT_TRUE also needs
        // the function to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The QFile destructor closes and flushes the file on return, so the template is complete
        // before a test prints with it.
        file.write(xml.toUtf8());
    }

    // Without a parent the list opens as from the menu; with an editor as parent it serves as a
    // picker for that editor.
    TfSampleList* openList(QWidget* parent = nullptr) { return ui.open<TfSampleList>(parent); }

    // A row too short to have the column gives an empty string instead of a failed index, so the
    // result keeps one entry for each row.
    static QStringList column(const DataGrid& grid, int column)
    {
        QStringList cells;
        for (const QStringList& row : UiHarness::gridRows(grid))
            cells << row.value(column);
        return cells;
    }

    // Joins the whole first column and then the whole third, not row by row: two forms give
    // period, period, type, type. For ИВАНОВ that is 2010, 2011, КОРР, ИСХД, meaning form 3 and
    // then form 1.
    QStringList forms(const TfSampleList* list) { return column(*list->DBGridEh2, 0) + column(*list->DBGridEh2, 2); }
};

TEST_F(KitTest, ListSearchesItsOrderAndShowsTheFormsOfThePersonUnderTheCursor)
{
    TfSampleList* list = openList();
    EXPECT_EQ(column(*list->DBGridEh1, 2),
              (QStringList{u"ИВАНОВ ИВАН "_s, u"ПЕТРОВ ПЕТР "_s, u"СИДОРОВ СИДОР "_s}));
    EXPECT_EQ(UiHarness::text(list, u"RzLabel2"_s), u"Поиск по фамилии:"_s);
    EXPECT_EQ(forms(list), (QStringList{u"2010"_s, u"2011"_s, u"КОРР"_s, u"ИСХД"_s})) << "Иванов's forms, ranged";

    // A lower-case letter finds the upper-case surname. The letter stays in the field, so the next
    // typed one extends it.
    UiHarness::type(UiHarness::control(list, u"RzEdit1"_s), u"п"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ПЕТРОВ"_s);
    EXPECT_EQ(forms(list), (QStringList{u"2011"_s, u"ИСХД"_s}));
    UiHarness::type(UiHarness::control(list, u"RzEdit1"_s), u"Я"_s); // "ПЯ": the next key
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s);
    EXPECT_EQ(forms(list), (QStringList{u"2010"_s, u"ИСХД"_s}));
    UiHarness::type(UiHarness::control(list, u"RzEdit1"_s), u"Я"_s); // beyond every key: stays
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s);

    list->DBGridEh1->titleClicked(list->DBGridEh1->columnOf(u"tabnum"_s));
    EXPECT_EQ(UiHarness::text(list, u"RzEdit1"_s), QString()) << "a new order starts an empty search";
    EXPECT_EQ(UiHarness::text(list, u"RzLabel2"_s), u"Поиск по табельному:"_s);
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 3);
    // The order is numeric: compared as text, 20 would come before 5.
    EXPECT_EQ(column(*list->DBGridEh1, 3), (QStringList{u"5"_s, u"7"_s, u"20"_s}));
    // No person has 6, so the search lands on the next key, 7, which is ИВАНОВ, and the forms grid
    // follows.
    UiHarness::type(UiHarness::control(list, u"RzEdit1"_s), u"6"_s);
    EXPECT_EQ(list->Dbf_spis->asInteger(u"tabnum"_s), 7);
    EXPECT_EQ(forms(list), (QStringList{u"2010"_s, u"2011"_s, u"КОРР"_s, u"ИСХД"_s}));
    list->leave();
}

TEST_F(KitTest, ListSearchTakesOnlyWhatTheOrderAllowsTypedOrPasted)
{
    TfSampleList* list = openList();
    auto* text = UiHarness::control<QLineEdit>(list, u"RzEdit1"_s);
    struct Case {
        int order;
        QString typed;
        QString taken;
    };
    // Order 1 cuts 45 letters to 40. Order 2 drops the letter and the dash and stops at nine
    // digits, so the final 0 is lost. Order 0 drops the A and stops after 14 characters, the
    // length of a full number with its dashes and space.
    const Case cases[] = {
        {1, QString(45, u'Я'), QString(40, u'Я')},
        {2, u"12a3-4567890"_s, u"123456789"_s},
        {0, u"123-45A6-789 64 1"_s, u"123-456-789 64"_s},
    };
    for (const Case& c : cases) {
        // Choosing an order also empties the field, so a case does not start with the text of the
        // one before.
        list->search->choose(c.order);
        UiHarness::type(text, c.typed);
        EXPECT_EQ(text->text(), c.taken) << c.order;
    }
    list->search->choose(2);
    // insert() validates the new text in one piece, unlike typing, where a bad character is
    // dropped and the rest kept. Here the x makes the 7 fail with it.
    text->insert(u"7x"_s);
    EXPECT_EQ(text->text(), QString()) << "a paste that is no number is refused whole";
    text->insert(u"7"_s);
    EXPECT_EQ(list->Dbf_spis->asInteger(u"tabnum"_s), 7);
    list->search->choose(1);
    text->insert(u"ИВАНОВ ИВАН"_s);
    EXPECT_EQ(text->text(), u"ИВАНОВ ИВАН"_s) << "the name search takes any text again";
    list->leave();
}

TEST_F(KitTest, ListMarksCountsAndDeletesTheMarkedRows)
{
    TfSampleList* list = openList();
    // Moves the cursor to the last row, so that returning to it after marking can be told from
    // simply standing on the first row.
    UiHarness::type(UiHarness::control(list, u"RzEdit1"_s), u"С"_s);
    // One answer for each of the five boxes compared below.
    for (int i = 0; i < 5; ++i)
        ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"check"_s), QStringList(3, u"true"_s));
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s) << "back on its row";
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"check"_s), QStringList(3, u"false"_s));

    // Row 1 is the second in name order, ПЕТРОВ, though he is stored first; column 0 holds the
    // check box.
    list->DBGridEh1->datasetModel()->setData(list->DBGridEh1->datasetModel()->index(1, 0), Qt::Checked,
                                             Qt::CheckStateRole); // Петров's box clicked
    UiHarness::click(list, u"RzBitBtn11"_s);
    UiHarness::click(list, u"RzBitBtn12"_s);
    // The texts come in the order the boxes were shown. One of three persons was marked, so one is
    // deleted and two are counted.
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Все документы АДВ-1 помечены."_s, u"Все документы АДВ-1 размечены."_s,
                           u"Вы действительно хотите\rудалить помеченных?"_s, u"Удалено анкет: 1"_s,
                           u"Количество анкетных\rданных: 2 шт."_s}));
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_FALSE(list->findChild<QWidget*>(u"RzPanel2"_s)->isVisible()) << "the busy panel went";
    list->leave();
}

TEST_F(KitTest, PrintingSendsThePersonsRowToTheTemplate)
{
    // The family comes from spisok.dbf and the inn from anket.dbf, so the printed row has to join
    // both tables by num. The cursor starts on ИВАНОВ, number 3, whose inn ends in 3.
    writeTemplate(u"adv-1.fr3"_s, u"[frxDBDataset1.\"family\"] [frxDBDataset1.\"inn\"]"_s);
    TfSampleList* list = openList();
    Previews previews;
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_EQ(previews.texts, QStringList{u"ИВАНОВ 770100000003"_s});
    list->leave();
}

TEST_F(KitTest, TemplatesNamingUnknownFieldsOrDamagedAreReportedInsteadOfPrinted)
{
    TfSampleList* list = openList();
    Previews previews;
    struct Case {
        QString text; // of the template; empty: no template at all
        QString message;
    };
    const QString adv1 = QDir(base.reportPath()).filePath(u"adv-1.fr3"_s);
    // The first template names two unknown things, a field and a variable, and both must be listed
    // in one message, each on its own line.
    const Case cases[] = {
        {u"[frxDBDataset1.\"famly\"] [Ispolnitel]"_s,
         u"В шаблоне отчета %1\rесть поля и переменные, которых нет в данных:\rfrxDBDataset1.famly\rIspolnitel"_s.arg(adv1)},
        {QString(), u"Не найден шаблон отчета\r%1"_s.arg(adv1)},
    };
    for (const Case& c : cases) {
        // Without this the second case would find the template written by the first.
        QFile::remove(adv1);
        if (!c.text.isEmpty())
            writeTemplate(u"adv-1.fr3"_s, c.text);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn5"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
    }
    QFile damaged(adv1);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<TfrxReport><TfrxReportPage");
    // Closing flushes the cut-off XML to disk before the click reads it.
    damaged.close();
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn5"_s);
    // Compares the fixed beginning; the details after the colon are left open.
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Шаблон отчета %1 не читается:\r"_s.arg(adv1))) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(previews.texts.isEmpty()) << "nothing printed blank";
    list->leave();
}

TEST_F(KitTest, AHandlerThatMeetsALockedTableShowsTheMessageAndTheProgramGoesOn)
{
    writeTemplate(u"adv-1.fr3"_s, u"[frxDBDataset1.\"family\"]"_s);
    TfSampleList* list = openList();
    Previews previews;
    {
        // The lock lasts as long as this block. The second print below needs the table free, so
        // the holder must be destroyed before it.
        DbfTable holder; // another program has the questionnaires to itself
        holder.open(base.databasePath(), u"anket.dbf"_s, DbfTable::Access::Exclusive);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn5"_s);
        // Must stop the test on failure, because constLast() needs a non-empty list.
        ASSERT_EQ(ui.boxes().shown().size(), 1);
        EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning"_s);
        EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Таблица "_s)) << ui.boxes().lastText().toStdString();
        EXPECT_TRUE(ui.boxes().lastText().contains(u"anket.dbf"_s)) << ui.boxes().lastText().toStdString();
        EXPECT_TRUE(ui.boxes().lastText().contains(u"монопольно"_s)) << ui.boxes().lastText().toStdString();
    }
    EXPECT_EQ(openWindow<TfSampleList>(), list) << "the window is still there";
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_EQ(previews.texts, QStringList{u"ИВАНОВ"_s}) << "and works once the table is free";
    list->leave();
}

TEST_F(KitTest, EditorAsksSavesAndKeepsTheRowUnchangedWhenACheckFails)
{
    TfSampleList* list = openList();
    UiHarness::type(UiHarness::control(list, u"RzEdit1"_s), u"П"_s);
    UiHarness::click(list, u"RzBitBtn3"_s);
    auto* editor = openWindow<TfSampleEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditMode, 1);
    EXPECT_EQ(UiHarness::text(editor, u"Edit_fam"_s), u"ПЕТРОВ"_s);
    EXPECT_EQ(UiHarness::text(editor, u"Edit2"_s), u"770100000001"_s);
    // Filling the fields from the row does not count as a change.
    EXPECT_FALSE(editor->changed());

    auto* pages = editor->findChild<QTabWidget*>();
    // The surname is checked on page 0, so starting from page 1 makes the jump back visible.
    pages->setCurrentIndex(1);
    UiHarness::setText(editor, u"Edit_fam"_s, QString());
    EXPECT_TRUE(editor->changed());
    // Two boxes follow one click: the first answer chooses to save, the second closes the message
    // of the failed check.
    ui.boxes().push(box::save); // "Сохранить введенные данные?"
    ui.boxes().push(box::accept);
    UiHarness::click(editor, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(), (QStringList{EditorWindow::saveQuestion, u"Фамилия должна быть указана."_s}));
    EXPECT_EQ(ui.boxes().shown().constFirst().kind, u"TfWarning3"_s);
    EXPECT_EQ(openWindow<TfSampleEditor>(), editor) << "the editor stays open";
    EXPECT_EQ(pages->currentIndex(), 0) << "on the page of the failed check";
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ПЕТРОВ"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));

    UiHarness::setText(editor, u"Edit_fam"_s, u"ПЕТРОВА"_s);
    // The surname is valid again, so saving gets as far as the date, whose field is on page 1.
    // RzBitBtn2 saves without the question, hence a single answer.
    UiHarness::setText(editor, u"DBDateTimeEditEh3"_s, QString());
    ui.boxes().push(box::accept);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата заполнения должна быть указана."_s);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(stored(u"anket.dbf"_s, u"d_zapol"_s).value(0), QDate(2010, 1, 10).toString(Qt::ISODate));

    // The digits are read as day, month, year: 1 February 2011.
    UiHarness::setText(editor, u"DBDateTimeEditEh3"_s, u"01022011"_s);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfSampleEditor>(), nullptr) << "saving closes the editor";
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ПЕТРОВА"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(stored(u"anket.dbf"_s, u"d_zapol"_s).value(0), QDate(2011, 2, 1).toString(Qt::ISODate));
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ПЕТРОВА"_s) << "the list stands on the saved row";

    // Without the question, leaving drops what was entered.
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Is_DocExit"_s, false));
    UiHarness::click(list, u"RzBitBtn3"_s);
    editor = openWindow<TfSampleEditor>();
    UiHarness::setText(editor, u"Edit_fam"_s, u"НЕ ТА"_s);
    UiHarness::click(editor, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfSampleEditor>(), nullptr);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s).value(0), u"ПЕТРОВА"_s);
    list->leave();
}

TEST_F(KitTest, ANewPersonTakesTheNextNumberAndALockedCounterLeavesNothingWritten)
{
    // The counter holds the last number given out, so 41 makes the new person 42 and is itself
    // raised to 42.
    base.fill(u"num.dbf"_s, {u"num"_s}, {{41}});
    TfSampleList* list = openList();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* editor = openWindow<TfSampleEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditMode, 0);
    UiHarness::setText(editor, u"Edit_fam"_s, u"ЯКОВЛЕВ"_s);
    UiHarness::setText(editor, u"Edit_nam"_s, u"ЯКОВ"_s);
    {
        // With the counter locked the save has to fail as a whole: three persons remain, the
        // editor stays open, and the dataset is back in Browse instead of stuck in an unfinished
        // insert.
        DbfTable holder;
        holder.open(base.databasePath(), u"num.dbf"_s, DbfTable::Access::Exclusive);
        ui.boxes().push(box::accept);
        UiHarness::click(editor, u"RzBitBtn2"_s);
        EXPECT_TRUE(ui.boxes().lastText().contains(u"num.dbf"_s)) << ui.boxes().lastText().toStdString();
        EXPECT_EQ(openWindow<TfSampleEditor>(), editor);
        EXPECT_EQ(stored(u"spisok.dbf"_s, u"num"_s).size(), 3);
        EXPECT_EQ(list->Dbf_spis->state(), Dataset::State::Browse);
    }
    // The same editor saves now that the holder is gone, with the values entered before the
    // failure.
    UiHarness::click(editor, u"RzBitBtn2"_s);
    UiHarness::settle();
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"num"_s).value(3), u"42"_s);
    EXPECT_EQ(stored(u"anket.dbf"_s, u"num"_s).value(2), u"42"_s);
    EXPECT_EQ(stored(u"num.dbf"_s, u"num"_s), QStringList{u"42"_s});
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ЯКОВЛЕВ"_s);
    list->leave();
}

// An editor that opens the list to pick a surname into its field.
class PickingEditor : public WorkingWindow {
public:
    // The name given to the control is what a pick uses to find its target.
    explicit PickingEditor(QWidget* parent) : WorkingWindow(parent), family(new LineEdit(u"Edit_fam"_s, this)) {}
    LineEdit* family;
};

TEST_F(KitTest, PickerWritesTheRowIntoTheCallersComponentAndCloses)
{
    TfSampleList* fromMenu = openList();
    EXPECT_FALSE(UiHarness::control(fromMenu, u"RzBitBtn8"_s)->isEnabled()) << "no picking from the menu";
    fromMenu->leave();
    UiHarness::settle();

    auto* editor = ui.open<PickingEditor>();
    // The parent makes this list a picker for the editor, which is where the chosen surname is
    // written.
    TfSampleList* picker = openList(editor);
    UiHarness::type(UiHarness::control(picker, u"RzEdit1"_s), u"С"_s);
    UiHarness::click(picker, u"RzBitBtn8"_s);
    EXPECT_EQ(editor->family->text(), u"СИДОРОВ"_s);
    EXPECT_EQ(openWindow<TfSampleList>(), nullptr);
    EXPECT_FALSE(ui.host().menuEnabled()) << "the editor underneath keeps the menu locked";
    editor->leave();
}

TEST_F(KitTest, APickWritesEachValueInTurnAndRunsAHandlerAfterItsOwnValue)
{
    auto* editor = ui.open<PickingEditor>();
    auto* name = new LineEdit(u"Edit_nam"_s, editor);
    QStringList runs;
    // The handler captures locals by reference, so the editor must not run it after the test body
    // ends. Recording both fields shows what was already written when it ran, and the sender check
    // shows that the picker is still open then.
    editor->registerHandler(u"Edit_namChange"_s, [&](QObject* sender) {
        runs << editor->family->text() + u'/' + name->text();
        EXPECT_EQ(sender, openWindow<TfSampleList>());
    });
    TfSampleList* picker = openList(editor);
    UiHarness::type(UiHarness::control(picker, u"RzEdit1"_s), u"С"_s);
    // Targets and handlers are found regardless of case. The handler belongs to the second pair,
    // so it runs once, after both values are in place.
    EXPECT_TRUE(pickRow(*picker, *picker->Dbf_spis,
                        {{u"family"_s, u"edit_fam"_s}, {u"name"_s, u"EDIT_NAM"_s, u"edit_namchange"_s}}));
    EXPECT_EQ(runs, QStringList{u"СИДОРОВ/СИДОР"_s});
    EXPECT_EQ(openWindow<TfSampleList>(), nullptr);

    picker = openList(editor);
    // The new picker stands on its first row, ИВАНОВ. The editor has no Edit_snils, so the first
    // pair fails and the result is false, yet the second pair is written and the picker closes.
    EXPECT_FALSE(pickRow(*picker, *picker->Dbf_spis, {{u"snils"_s, u"Edit_snils"_s}, {u"family"_s, u"Edit_fam"_s}}))
        << "a missing target is told";
    EXPECT_EQ(editor->family->text(), u"ИВАНОВ"_s) << "the others are written all the same";
    EXPECT_EQ(openWindow<TfSampleList>(), nullptr);
    editor->leave();
}

} // namespace
} // namespace vorn

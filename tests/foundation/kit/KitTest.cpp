/*
 * Drives the list of persons, the questionnaire editor and the dictionary of first names through
 * their own controls, over tables filled for each test. A test usually fills the tables, opens a
 * window, queues the answers to the boxes it expects, and then clicks. Answers must be queued
 * before the click that raises the box. Results are checked in three places: the controls, the
 * texts of the boxes shown, and the tables read back through stored(). Some tests hold a table
 * exclusively for a while to see how a handler copes with the failure.
 */
#include "persons/Anket.h"
#include "persons/Anket_red.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "refbooks/S_name.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/Picking.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::kit_test {
namespace {

using testing::Previews;
using testing::UiHarness;

// The kit as the program's windows use it: the list of persons, its questionnaire editor and
// the dictionary of first names as a picker. Three persons, ordered by name ИВАНОВ, ПЕТРОВ,
// СИДОРОВ (numbers 3, 1, 12); the first two have questionnaires that pass the editor's checks.
class KitTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // The three orders differ on purpose: records run 1, 3, 12, names give 3, 1, 12 and tabnum
        // gives 12, 3, 1, so a check can tell which order is in force.
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"check"_s},
             {{1, 20, u"112-233-445 95"_s, u"ПЕТРОВ"_s, u"ПЕТР"_s, false},
              {3, 7, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, false},
              {12, 5, QString(), u"СИДОРОВ"_s, u"СИДОР"_s, false}});
        // Rows belong to the persons above by num, and each inn ends in that number, which shows
        // whose questionnaire was used.
        base.fill(u"anket.dbf"_s,
                  {u"num"_s, u"inn"_s, u"d_zapol"_s, u"pol"_s, u"d_birth"_s, u"tip_rogd"_s, u"tip_dok"_s, u"d_vid"_s,
                   u"r_region"_s},
                  {{1, u"770100000001"_s, QDate(2010, 1, 10), u"МУЖСКОЙ"_s, QDate(1975, 6, 15), u"СТАНДАРТНОЕ"_s,
                    u"ИНПАСПОРТ"_s, QDate(2000, 1, 1), u"МОСКВА Г"_s},
                   {3, u"770100000003"_s, QDate(2010, 1, 11), u"МУЖСКОЙ"_s, QDate(1970, 1, 1), u"СТАНДАРТНОЕ"_s,
                    u"ИНПАСПОРТ"_s, QDate(2000, 1, 1), u"МОСКВА Г"_s}});
    }

    void fill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows)
    {
        base.fill(table, fields, rows);
    }

    // Values come as text in record order, not in the order of the list on screen: logicals as
    // "true" or "false", dates in ISO form.
    QStringList stored(const QString& table, const QString& field) { return base.column(table, field); }

    // A one-band template of the report folder printing the dataset's rows with the text.
    void writeTemplate(const QString& name, const QString& text)
    {
        // The text goes into an XML attribute, so its quotes must be escaped or the first one in
        // [frxDBDataset1."family"] would end the attribute.
        const QString xml = u"<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">"
                            u"<TfrxMasterData Name=\"B1\" Top=\"0\" Height=\"20\" DataSetName=\"frxDBDataset1\">"
                            u"<TfrxMemoView Name=\"M1\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"20\" Text=\"%1\"/>"
                            u"</TfrxMasterData></TfrxReportPage></TfrxReport>"_s.arg(text.toHtmlEscaped());
        QFile file(QDir(base.reportPath()).filePath(name));
        // A failed ASSERT leaves just this helper; the calling test runs on without a template.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }

    TfAnket* openList() { return ui.open<TfAnket>(); }

    static QStringList column(const DataGrid& grid, int column)
    {
        QStringList cells;
        // value() gives an empty string for a row with too few cells, so a wrong column shows up
        // as a failed comparison and not as a crash.
        for (const QStringList& row : UiHarness::gridRows(grid))
            cells << row.value(column);
        return cells;
    }

    // The dictionary of first names holding only ИВАН, ПЕТР and СИДОР, opened as a picker over
    // caller and standing on its last row.
    TfS_name* openNames(QWidget* caller)
    {
        DbfTable names;
        names.open(base.databasePath(), u"s_name.dbf"_s);
        // Rows already in the dictionary are removed, so the first and last rows are known to the
        // tests.
        names.zap();
        names.close();
        // The names are stored out of order. The picker sorts them, so last() stands on СИДОР and
        // first() on ИВАН, where record order would give ИВАН and ПЕТР.
        base.fill(u"s_name.dbf"_s, {u"name"_s}, {{u"ПЕТР"_s}, {u"СИДОР"_s}, {u"ИВАН"_s}});
        TfS_name* picker = openPicker<TfS_name>(caller);
        picker->Dbf->last();
        return picker;
    }
};

TEST_F(KitTest, ListSearchesItsOrderAndATitleClickChoosesAnother)
{
    TfAnket* list = openList();
    EXPECT_EQ(column(*list->DBGridEh1, 2),
              (QStringList{u"ИВАНОВ ИВАН "_s, u"ПЕТРОВ ПЕТР "_s, u"СИДОРОВ СИДОР "_s}));
    EXPECT_EQ(UiHarness::text(list, u"RzLabel2"_s), u"Поиск по фамилии:"_s);

    // The small letter must find the name stored in capitals.
    UiHarness::type(list->RzEdit1, u"п"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ПЕТРОВ"_s);
    UiHarness::type(list->RzEdit1, u"Я"_s); // "ПЯ": the next key
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s);
    UiHarness::type(list->RzEdit1, u"Я"_s); // beyond every key: stays
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s);

    list->DBGridEh1->titleClicked(list->DBGridEh1->columnOf(u"tabnum"_s));
    EXPECT_EQ(UiHarness::text(list, u"RzEdit1"_s), QString()) << "a new order starts an empty search";
    EXPECT_EQ(UiHarness::text(list, u"RzLabel2"_s), u"Поиск по табельному:"_s);
    EXPECT_EQ(list->RzRadioGroup1->checkedId(), TfAnket::ByTabnum) << "the window hears of the choice";
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 3);
    // Numbers are ordered by value; ordered as text, 20 would come before 5.
    EXPECT_EQ(column(*list->DBGridEh1, 3), (QStringList{u"5"_s, u"7"_s, u"20"_s}));
    // No person has the number 6, so the search stops at the next higher one, 7.
    UiHarness::type(list->RzEdit1, u"6"_s);
    EXPECT_EQ(list->Dbf_spis->asInteger(u"tabnum"_s), 7);
    list->leave();
}

TEST_F(KitTest, ListSearchTakesOnlyWhatTheOrderAllowsTypedOrPasted)
{
    TfAnket* list = openList();
    LineEdit* text = list->RzEdit1;
    // The order constants are also the button ids in the group. Clicking the button, instead of
    // setting the state, lets the window react as it would to the user.
    const auto choose = [list](int order) { list->RzRadioGroup1->button(order)->click(); };
    struct Case {
        int order;
        QString typed;
        QString taken;
    };
    // Typed keys are judged one at a time, and a refused one is skipped. The name stops at 40 of
    // 45 letters. The second case loses its letter and its dash and stops after nine digits, so
    // the 0 is dropped. The third loses the A and is full at 14 characters, so the closing " 1"
    // finds no room.
    const Case cases[] = {
        {TfAnket::ByName, QString(45, u'Я'), QString(40, u'Я')},
        {TfAnket::ByTabnum, u"12a3-4567890"_s, u"123456789"_s},
        {TfAnket::BySnils, u"123-45A6-789 64 1"_s, u"123-456-789 64"_s},
    };
    for (const Case& c : cases) {
        choose(c.order);
        UiHarness::type(text, c.typed);
        EXPECT_EQ(text->text(), c.taken) << c.order;
    }
    choose(TfAnket::ByTabnum);
    // insert() offers the whole text at once, as a paste does, so one bad character rejects all of
    // it, whereas typing would have kept the 7.
    text->insert(u"7x"_s);
    EXPECT_EQ(text->text(), QString()) << "a paste that is no number is refused whole";
    text->insert(u"7"_s);
    EXPECT_EQ(list->Dbf_spis->asInteger(u"tabnum"_s), 7);
    choose(TfAnket::ByName);
    text->insert(u"ИВАНОВ ИВАН"_s);
    EXPECT_EQ(text->text(), u"ИВАНОВ ИВАН"_s) << "the name search takes any text again";
    list->leave();
}

TEST_F(KitTest, ListMarksCountsAndDeletesTheMarkedRows)
{
    TfAnket* list = openList();
    // Standing on the last row makes it visible whether marking, which touches every row, returns
    // to where the user was.
    UiHarness::type(list->RzEdit1, u"С"_s);
    // One answer for each box below: marked, unmarked, the question before deleting, the report
    // after it, and the count.
    for (int i = 0; i < 5; ++i)
        ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"check"_s), QStringList(3, u"true"_s));
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"СИДОРОВ"_s) << "back on its row";
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"check"_s), QStringList(3, u"false"_s));

    // Row 1 in name order is ПЕТРОВ, and column 0 holds the check boxes. The change goes through
    // the model, as a click in the cell would.
    list->DBGridEh1->datasetModel()->setData(list->DBGridEh1->datasetModel()->index(1, 0), Qt::Checked,
                                             Qt::CheckStateRole); // Петров's box clicked
    UiHarness::click(list, u"RzBitBtn11"_s);
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Все документы АДВ-1 помечены."_s, u"Все документы АДВ-1 размечены."_s,
                           u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                           u"Вы действительно хотите удалить\rпомеченные анкетные данные?"_s,
                           u"Помеченные АДВ-1 удалены\rв количестве: 1 форма."_s,
                           u"Количество анкетных\rданных: 2 шт."_s}));
    // Just the marked person is gone, which agrees with the count of 2 in the last box.
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_FALSE(list->RzPanel2->isVisible()) << "the busy panel went";
    list->leave();
}

TEST_F(KitTest, PrintingSendsThePersonsRowToTheTemplate)
{
    writeTemplate(u"adv-1.fr3"_s, u"[frxDBDataset1.\"family\"] [frxDBDataset1.\"inn\"]"_s);
    TfAnket* list = openList();
    Previews previews;
    UiHarness::click(list, u"RzBitBtn5"_s);
    // The list opens on ИВАНОВ, number 3, and a single text is expected although there are three
    // persons. The family comes from spisok.dbf and the inn from anket.dbf, so the printed row
    // joins both tables.
    EXPECT_EQ(previews.texts, QStringList{u"ИВАНОВ 770100000003"_s});
    list->leave();
}

TEST_F(KitTest, TemplatesNamingUnknownFieldsOrDamagedAreReportedInsteadOfPrinted)
{
    TfAnket* list = openList();
    Previews previews;
    struct Case {
        QString text; // of the template; empty: no template at all
        QString message;
    };
    const QString adv1 = QDir(base.reportPath()).filePath(u"adv-1.fr3"_s);
    // In the first case both the misspelt field and the unknown variable must be named in one
    // message; in the second there is no file to read.
    const Case cases[] = {
        {u"[frxDBDataset1.\"famly\"] [Ispolnitel]"_s,
         u"В шаблоне отчета %1\rесть поля и переменные, которых нет в данных:\rfrxDBDataset1.famly\rIspolnitel"_s.arg(adv1)},
        {QString(), u"Не найден шаблон отчета\r%1"_s.arg(adv1)},
    };
    for (const Case& c : cases) {
        // Removing the file each time keeps the template of one case from serving the next, which
        // needs it to be absent.
        QFile::remove(adv1);
        if (!c.text.isEmpty())
            writeTemplate(u"adv-1.fr3"_s, c.text);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn5"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
    }
    QFile damaged(adv1);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The XML breaks off inside a tag. The file is closed before the click so that the bytes are
    // on disk when the template is read.
    damaged.write("<TfrxReport><TfrxReportPage");
    damaged.close();
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn5"_s);
    // Only the beginning is compared, because the reason the file could not be read follows it.
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Шаблон отчета %1 не читается:\r"_s.arg(adv1))) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(previews.texts.isEmpty()) << "nothing printed blank";
    list->leave();
}

TEST_F(KitTest, AHandlerThatMeetsALockedTableShowsTheMessageAndTheProgramGoesOn)
{
    writeTemplate(u"adv-1.fr3"_s, u"[frxDBDataset1.\"family\"]"_s);
    TfAnket* list = openList();
    Previews previews;
    {
        // The lock lasts as long as this block: the holder's destruction at its end frees the
        // table for the second click.
        DbfTable holder; // another program has the questionnaires to itself
        holder.open(base.databasePath(), u"anket.dbf"_s, DbfTable::Access::Exclusive);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn5"_s);
        // Exactly one box may appear; ASSERT stops the test here, since the next line takes the
        // last entry of the list.
        ASSERT_EQ(ui.boxes().shown().size(), 1);
        EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning"_s);
        EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Таблица "_s)) << ui.boxes().lastText().toStdString();
        EXPECT_TRUE(ui.boxes().lastText().contains(u"anket.dbf"_s)) << ui.boxes().lastText().toStdString();
        EXPECT_TRUE(ui.boxes().lastText().contains(u"монопольно"_s)) << ui.boxes().lastText().toStdString();
    }
    EXPECT_EQ(openWindow<TfAnket>(), list) << "the window is still there";
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_EQ(previews.texts, QStringList{u"ИВАНОВ"_s}) << "and works once the table is free";
    list->leave();
}

TEST_F(KitTest, EditorAsksSavesAndKeepsTheRowUnchangedWhenACheckFails)
{
    TfAnket* list = openList();
    // Typing П moves the list to ПЕТРОВ, the first record of spisok.dbf, which is why value(0) is
    // read further down.
    UiHarness::type(list->RzEdit1, u"П"_s);
    UiHarness::click(list, u"RzBitBtn3"_s);
    auto* editor = openWindow<TfAnket_red>();
    ASSERT_NE(editor, nullptr);
    // 1 is the mode for changing an existing person; a new one is opened with 0.
    EXPECT_EQ(editor->EditMode, 1);
    EXPECT_EQ(UiHarness::text(editor, u"Edit_fam"_s), u"ПЕТРОВ"_s);
    EXPECT_EQ(UiHarness::text(editor, u"Edit2"_s), u"770100000001"_s);

    QTabWidget* pages = editor->RzPageControl1;
    // The editor is turned to the second page so that the failed check on the name has to bring
    // the first one back.
    pages->setCurrentIndex(1);
    UiHarness::setText(editor, u"Edit_fam"_s, QString());
    // Two answers are needed: one to the question about saving, one to the warning that the family
    // is empty.
    ui.boxes().push(box::save); // "Сохранить введенные данные?"
    ui.boxes().push(box::accept);
    UiHarness::click(editor, u"RzBitBtn1"_s);
    EXPECT_EQ(ui.boxes().texts(), (QStringList{EditorWindow::saveQuestion, u"Фамилия должна быть указана."_s}));
    EXPECT_EQ(ui.boxes().shown().constFirst().kind, u"TfWarning3"_s);
    EXPECT_EQ(openWindow<TfAnket_red>(), editor) << "the editor stays open";
    EXPECT_EQ(pages->currentIndex(), 0) << "on the page of the failed check";
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ПЕТРОВ"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));

    UiHarness::setText(editor, u"Edit_fam"_s, u"ПЕТРОВА"_s);
    UiHarness::setText(editor, u"DBDateTimeEditEh2"_s, QString());
    ui.boxes().push(box::accept);
    // This button saves without asking first, so a single answer, for the warning about the date,
    // is enough. The date is on the second page, and the editor must turn to it.
    UiHarness::click(editor, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата документа должна быть указана."_s);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s).value(0), u"ПЕТРОВ"_s);

    // The date field takes bare digits as day, month and year: 01022011 is stored as 2011-02-01.
    UiHarness::setText(editor, u"DBDateTimeEditEh2"_s, u"01022011"_s);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr) << "saving closes the editor";
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s), (QStringList{u"ПЕТРОВА"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(stored(u"anket.dbf"_s, u"d_vid"_s).value(0), QDate(2011, 2, 1).toString(Qt::ISODate));
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ПЕТРОВА"_s) << "the list stands on the saved row";

    // Without the question, leaving drops what was entered.
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Is_DocExit"_s, false));
    UiHarness::click(list, u"RzBitBtn3"_s);
    editor = openWindow<TfAnket_red>();
    ASSERT_NE(editor, nullptr);
    UiHarness::setText(editor, u"Edit_fam"_s, u"НЕ ТА"_s);
    UiHarness::click(editor, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr);
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"family"_s).value(0), u"ПЕТРОВА"_s);
    list->leave();
}

TEST_F(KitTest, ANewPersonTakesTheNextNumberAndALockedCounterLeavesNothingWritten)
{
    // The counter holds the last number given out, so the new person is to get 42.
    base.fill(u"num.dbf"_s, {u"num"_s}, {{41}});
    TfAnket* list = openList();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* editor = openWindow<TfAnket_red>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditMode, 0);
    // What a save requires; without a document the editor warns each time and goes on.
    for (const auto& [control, text] : {std::pair{u"Edit_fam"_s, u"ЯКОВЛЕВ"_s}, {u"Edit_nam"_s, u"ЯКОВ"_s},
                                        {u"RzComboBox1"_s, u"МУЖСКОЙ"_s}, {u"DBDateTimeEditEh1"_s, u"01.02.1980"_s},
                                        {u"Reg_region"_s, u"МОСКВА Г"_s}})
        UiHarness::setText(editor, control, text);
    {
        DbfTable holder;
        holder.open(base.databasePath(), u"num.dbf"_s, DbfTable::Access::Exclusive);
        // The first answer is for the warning about the missing document, the second for the
        // message that num.dbf is locked.
        ui.boxes().push(box::accept);
        ui.boxes().push(box::accept);
        UiHarness::click(editor, u"RzBitBtn2"_s);
        EXPECT_TRUE(ui.boxes().lastText().contains(u"num.dbf"_s)) << ui.boxes().lastText().toStdString();
        EXPECT_EQ(openWindow<TfAnket_red>(), editor);
        // Both tables still have their starting rows, 3 and 2, and the list's dataset is back in
        // Browse. A failed save must leave neither half a person nor an unfinished insert behind,
        // so that the same editor can try again.
        EXPECT_EQ(stored(u"spisok.dbf"_s, u"num"_s).size(), 3);
        EXPECT_EQ(stored(u"anket.dbf"_s, u"num"_s).size(), 2);
        EXPECT_EQ(list->Dbf_spis->state(), Dataset::State::Browse);
    }
    // With the counter free, the warning about the document is the one box left to answer.
    ui.boxes().push(box::accept);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAnket_red>(), nullptr);
    // The new person is the fourth record of one table and the third of the other, both with the
    // same number, and the counter's single row is raised in place from 41 to 42.
    EXPECT_EQ(stored(u"spisok.dbf"_s, u"num"_s).value(3), u"42"_s);
    EXPECT_EQ(stored(u"anket.dbf"_s, u"num"_s).value(2), u"42"_s);
    EXPECT_EQ(stored(u"num.dbf"_s, u"num"_s), QStringList{u"42"_s});
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ЯКОВЛЕВ"_s);
    list->leave();
}

// An editor that opens the dictionary to pick a first name into its field.
class PickingEditor : public WorkingWindow {
public:
    // The name given to the line edit is what a pick looks for when it writes a value. The edit is
    // a child of the window and is deleted with it.
    explicit PickingEditor(QWidget* parent) : WorkingWindow(parent), name(new LineEdit(u"Edit_nam"_s, this)) {}
    LineEdit* name;
};

TEST_F(KitTest, PickerWritesTheRowIntoTheCallersComponentAndCloses)
{
    // Opened this way the dictionary has no caller to write to, so its picking button must be
    // disabled.
    auto* fromMenu = ui.open<TfS_name>();
    EXPECT_FALSE(UiHarness::control(fromMenu, u"RzBitBtn7"_s)->isEnabled()) << "no picking from the menu";
    fromMenu->leave();
    UiHarness::settle();

    auto* editor = ui.open<PickingEditor>();
    TfS_name* picker = openNames(editor);
    // The caller becomes the picker's parent.
    EXPECT_EQ(picker->parentWidget(), editor);
    EXPECT_TRUE(UiHarness::control(picker, u"RzBitBtn7"_s)->isEnabled());
    UiHarness::click(picker, u"RzBitBtn7"_s);
    EXPECT_EQ(editor->name->text(), u"СИДОР"_s);
    EXPECT_EQ(openWindow<TfS_name>(), nullptr);
    EXPECT_FALSE(ui.host().menuEnabled()) << "the editor underneath keeps the menu locked";
    editor->leave();
}

TEST_F(KitTest, APickWritesEachValueInTurnAndRunsAHandlerAfterItsOwnValue)
{
    auto* editor = ui.open<PickingEditor>();
    auto* family = new LineEdit(u"Edit_fam"_s, editor);
    QStringList runs;
    // The handler records both fields at the moment it runs, which shows what had been written by
    // then. Its sender is the picker, which must still be open at that point.
    editor->registerHandler(u"Edit_namChange"_s, [&](QObject* sender) {
        runs << family->text() + u'/' + editor->name->text();
        EXPECT_EQ(sender, openWindow<TfS_name>());
    });
    TfS_name* picker = openNames(editor);
    // Each entry names a field of the row, the target component and, if wanted, a handler to run.
    // Targets and handlers are found whatever their letter case: "edit_fam" reaches Edit_fam.
    EXPECT_TRUE(pickRow(*picker, *picker->Dbf,
                        {{u"name"_s, u"edit_fam"_s}, {u"name"_s, u"EDIT_NAM"_s, u"edit_namchange"_s}}));
    EXPECT_EQ(runs, QStringList{u"СИДОР/СИДОР"_s});
    EXPECT_EQ(openWindow<TfS_name>(), nullptr);

    // The first pick closed the picker, so a new one is opened; first() then stands on ИВАН, a
    // value different from the earlier СИДОР.
    picker = openNames(editor);
    picker->Dbf->first();
    // The editor has no Edit_fat. The result is false, yet the second entry is still written and
    // the picker closes.
    EXPECT_FALSE(pickRow(*picker, *picker->Dbf, {{u"name"_s, u"Edit_fat"_s}, {u"name"_s, u"Edit_fam"_s}}))
        << "a missing target is told";
    EXPECT_EQ(family->text(), u"ИВАН"_s) << "the others are written all the same";
    EXPECT_EQ(openWindow<TfS_name>(), nullptr);
    editor->leave();
}

// A value longer than its box holds, a line edit's or an editable combo box's, is refused with
// both lengths and nothing of the row is written, the picker left open for another row; a
// value that just fits is written whole.
TEST_F(KitTest, APickLongerThanItsBoxIsRefusedWithoutWritingAnyOfTheRow)
{
    auto* editor = ui.open<PickingEditor>();
    auto* position = new QComboBox(editor);
    position->setObjectName(u"Combo_dolgn"_s);
    // A combo box has a line edit, and so a length limit, only once it is editable; lineEdit()
    // below would otherwise return null.
    position->setEditable(true);
    auto* family = new LineEdit(u"Edit_fam"_s, editor);
    // The picked name СИДОР has five letters, so a room of 4 must refuse it and a room of 5 must
    // just take it.
    const struct {
        QString target;
        int room;
        bool fits;
    } cases[] = {{u"Edit_nam"_s, 4, false}, {u"Combo_dolgn"_s, 4, false}, {u"Edit_nam"_s, 5, true},
                 {u"Combo_dolgn"_s, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.target + u' ' + QString::number(c.room)).toStdString());
        editor->name->clear();
        family->clear();
        position->setEditText(QString());
        // Whichever box is not the target gets a room of 50, so just one limit is tested at a
        // time.
        editor->name->setMaxLength(c.target == u"Edit_nam"_s ? c.room : 50);
        position->lineEdit()->setMaxLength(c.target == u"Combo_dolgn"_s ? c.room : 50);
        TfS_name* picker = openNames(editor);
        // The harness keeps the box texts of earlier cases, so a pick that fits is checked against
        // the count before it.
        const auto shown = ui.boxes().texts().size();
        if (!c.fits)
            ui.boxes().push(box::accept);
        // Edit_fam comes first and has room for the value. That it stays empty in the refused
        // cases shows that all lengths are checked before anything is written.
        EXPECT_EQ(pickRow(*picker, *picker->Dbf, {{u"name"_s, u"Edit_fam"_s}, {u"name"_s, c.target}}), c.fits);
        const QString expected = c.fits ? u"СИДОР"_s : QString();
        EXPECT_EQ(family->text(), expected);
        EXPECT_EQ(componentText(findComponent(editor, c.target)), expected);
        if (c.fits) {
            EXPECT_EQ(ui.boxes().texts().size(), shown);
            EXPECT_EQ(openWindow<TfS_name>(), nullptr);
        } else {
            EXPECT_EQ(ui.boxes().lastText(),
                      u"Выбранное значение не помещается в поле.\rДлина поля: 4, длина значения: 5."_s);
            EXPECT_EQ(openWindow<TfS_name>(), picker) << "the picker stays for another row";
            // A refused pick leaves the picker open, so it is closed here before the next case
            // opens its own.
            picker->leave();
        }
    }
    editor->leave();
}

} // namespace
} // namespace vorn::kit_test

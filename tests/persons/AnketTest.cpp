/*
 * Drives the persons list window through its own controls and compares what the grid shows with
 * what the tables hold on disk. The fixture writes the persons before a test opens the window, and
 * the tests then type, click and filter as a user would. Message boxes take their answers from a
 * queue, so a test pushes the answers before the click that raises the boxes. Grid helpers see
 * sorting, filter and cursor, while the table helpers see only what has been posted. Tests that
 * reach the end with the window open leave it through its own exit.
 */
#include "PersonsFixture.h"

#include "persons/Anket.h"
#include "persons/Anket_red.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn::test::anket_test {
namespace {

using testing::Previews;
using testing::UiHarness;

// Five persons; by name АНДРЕЕВ, ИВАНОВ, ИВЧЕНКО (dismissed), ПЕТРОВ (dismissed), СИДОРОВ.
class AnketTest : public PersonsFixture {
protected:
    void SetUp() override
    {
        // The personnel numbers are chosen so that each order of the list differs. By name it runs
        // 20, 123, 7, 5, 130, by number 5, 7, 20, 123, 130. The insurance numbers carry correct
        // check digits: 112-233-445 gives 9+8+14+12+15+12+12+8+5 = 95. СИДОРОВ has none, so an
        // empty key is present too.
        addPerson({1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"112-233-445 95"_s, 20});
        addPerson({3, u"ИВАНОВ"_s, u"ИВАН"_s, u"123-456-789 64"_s, 123});
        addPerson({4, u"ИВЧЕНКО"_s, u"ИГОРЬ"_s, u"001-001-001 12"_s, 7, true});
        addPerson({9, u"ПЕТРОВ"_s, u"ПЕТР"_s, u"119-300-010 00"_s, 5, true});
        addPerson({12, u"СИДОРОВ"_s, u"СИДОР"_s, QString(), 130});
    }

    TfAnket* open() { return ui.open<TfAnket>(); }

    // Reads the surnames in the order of the grid's rows, so one comparison covers both the sort
    // order and the filter. Cell 2 holds the whole name, and its first word is the surname:
    // "ИВАНОВ ИВАН " gives ИВАНОВ.
    static QStringList families(const TfAnket* list)
    {
        QStringList names;
        for (const QStringList& row : UiHarness::gridRows(*list->DBGridEh1))
            names << row.value(2).section(u' ', 0, 0);
        return names;
    }

    // Reads the dataset's cursor, not the grid's selection; a search is judged by where this
    // cursor lands.
    static QString current(const TfAnket* list) { return list->Dbf_spis->asString(u"family"_s); }

    // Adds to the text already in the search box, so "ив" followed by "Ч" searches for ИВЧ. A test
    // that needs a fresh search empties the box first.
    void type(TfAnket* list, const QString& text) { UiHarness::type(list->RzEdit1, text); }

    // A click on the check box of the grid's row.
    static void clickMark(TfAnket* list, int row)
    {
        // Goes through the model with the check state role, as the grid's check box does, and
        // turns the present state over. The change may still wait to be posted when this returns.
        DatasetTableModel* model = list->DBGridEh1->datasetModel();
        const QModelIndex box = model->index(row, 0);
        const bool on = model->data(box, Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(box, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    // Reads the marks from the table itself, so a mark that is still unposted is not seen. The
    // names are sorted because the table's row order is not the order of the list.
    QStringList marked() const
    {
        QStringList names;
        const QStringList family = column(u"spisok.dbf"_s, u"family"_s);
        const QStringList check = column(u"spisok.dbf"_s, u"check"_s);
        for (qsizetype i = 0; i < family.size(); ++i)
            if (check[i] == u"true"_s)
                names << family[i];
        names.sort();
        return names;
    }

    // Queues the answers for the coming boxes, used up in the order given. A deletion that is
    // agreed to needs two: one for the question and one for the closing notice.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }
};

TEST_F(AnketTest, OpensOnAllPersonsOrderedByNameWithTheDismissedOnSkyBlue)
{
    TfAnket* list = open();
    EXPECT_EQ(families(list), (QStringList{u"АНДРЕЕВ"_s, u"ИВАНОВ"_s, u"ИВЧЕНКО"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s}));
    // Row 1 is the second person. The mark column gives no text, since its value is a check state,
    // and the name cell keeps its trailing space though no patronymic follows; families() relies
    // on that space only as a separator.
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 1),
              (QStringList{QString(), u"123-456-789 64"_s, u"ИВАНОВ ИВАН "_s, u"123"_s}));
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по фамилии:"_s);
    EXPECT_EQ(list->RzRadioGroup1->checkedId(), TfAnket::ByName);
    EXPECT_EQ(list->RzComboBox1->currentText(), u"Показывать всех"_s);
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 2);
    // Rows 2 and 3 are ИВЧЕНКО and ПЕТРОВ, the dismissed. For the others the expected value is an
    // invalid QColor, meaning that the row has no colour of its own.
    const QColor skyBlue(166, 202, 240);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list->DBGridEh1->rowColour(row), row == 2 || row == 3 ? skyBlue : QColor()) << row;
    // The questionnaire table stays closed while the list is merely shown; the deletion test
    // checks that it is closed again afterwards.
    EXPECT_FALSE(list->Dbf_anket->isOpen());

    // "Выход" posts a mark clicked and not yet posted.
    clickMark(list, 4);
    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfAnket>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
    EXPECT_EQ(marked(), QStringList{u"СИДОРОВ"_s});
}

// Goes through the three search kinds in turn. Each has its own key order, its own set of accepted
// characters and its own length limit, and a switch to another kind must move the label, the radio
// button and the sort marker together.
TEST_F(AnketTest, SearchesByNameInsuranceNumberOrPersonnelNumberWithinTheirKeys)
{
    TfAnket* list = open();
    // Typed in lower case against upper-case names: the search folds the case. ИВАНОВ comes before
    // ИВЧЕНКО, so two letters stop at the first of them.
    type(list, u"ив"_s);
    EXPECT_EQ(current(list), u"ИВАНОВ"_s);
    type(list, u"Ч"_s);
    EXPECT_EQ(current(list), u"ИВЧЕНКО"_s);
    type(list, u"Я"_s); // "ИВЧЯ": the first greater key
    EXPECT_EQ(current(list), u"ПЕТРОВ"_s);
    type(list, u"ЯЯЯ"_s); // greater than every key: the cursor stays
    EXPECT_EQ(current(list), u"ПЕТРОВ"_s);
    UiHarness::setText(list, u"RzEdit1"_s, QString(45, u'Я'));
    EXPECT_EQ(list->RzEdit1->text().size(), 40) << "the forty-first character is refused";

    // A click on a column title changes the search kind just as the radio buttons do, and drops
    // the text typed for the old kind.
    list->DBGridEh1->titleClicked(list->DBGridEh1->columnOf(u"tabnum"_s));
    EXPECT_EQ(list->RzEdit1->text(), QString());
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по табельному:"_s);
    EXPECT_EQ(list->RzRadioGroup1->checkedId(), TfAnket::ByTabnum);
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 3);
    EXPECT_EQ(families(list), (QStringList{u"ПЕТРОВ"_s, u"ИВЧЕНКО"_s, u"АНДРЕЕВ"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    // The loop does not empty the box, so the text grows to 1, 12 and 121. Keys compare as
    // numbers: 1 finds 5, the smallest key not below it, where a comparison of texts would have
    // gone to 123.
    const std::pair<QString, QString> byTabnum[] = {
        {u"1"_s, u"ПЕТРОВ"_s}, {u"2"_s, u"АНДРЕЕВ"_s}, {u"1"_s, u"ИВАНОВ"_s}, // 5, then 20, then 121: 123
    };
    for (const auto& [typed, found] : byTabnum) {
        type(list, typed);
        EXPECT_EQ(current(list), found) << list->RzEdit1->text().toStdString();
    }
    // Without the letter, the dash and the space, ten digits remain, 1234567890; the box holds
    // nine, so the final 0 is dropped.
    UiHarness::setText(list, u"RzEdit1"_s, u"12a34-5678 90"_s);
    EXPECT_EQ(list->RzEdit1->text(), u"123456789"_s) << "letters and a tenth digit are refused";

    list->RzRadioGroup1->button(TfAnket::BySnils)->click();
    EXPECT_EQ(list->RzEdit1->text(), QString());
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по страховому:"_s);
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 1);
    type(list, u"119"_s);
    EXPECT_EQ(current(list), u"ПЕТРОВ"_s);
    type(list, u"-4"_s);
    EXPECT_EQ(current(list), u"ИВАНОВ"_s) << "119-4 comes after 119-300-010 00";
    // With the letter refused the text would be "123-456-789 64 1", sixteen characters; the first
    // fourteen are exactly one full insurance number.
    UiHarness::setText(list, u"RzEdit1"_s, u"123-45A6-789 64 1"_s);
    EXPECT_EQ(list->RzEdit1->text(), u"123-456-789 64"_s) << "a letter and a fifteenth character are refused";
    EXPECT_EQ(current(list), u"ИВАНОВ"_s);

    // Choosing the search kind again leaves the text; the name search takes it over.
    list->RzRadioGroup1->button(TfAnket::BySnils)->click();
    EXPECT_EQ(list->RzEdit1->text(), u"123-456-789 64"_s);
    list->RzRadioGroup1->button(TfAnket::ByName)->click();
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по фамилии:"_s);
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 2);
    type(list, u"с"_s);
    EXPECT_EQ(current(list), u"СИДОРОВ"_s);

    // Enter opens the questionnaire editor for the person found.
    UiHarness::key(list->RzEdit1, Qt::Key_Return);
    auto* editor = openWindow<TfAnket_red>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditMode, 1);
    EXPECT_EQ(editor->Edit_fam->text(), u"СИДОРОВ"_s);
    // The answer is for the question about saving that the editor asks on its way out. The editor
    // is closed before the list under it.
    answer({box::discard});
    editor->exit();
    list->leave();
}

// Ё stands after Е, as in the alphabet, in the list and in its search (the code page puts it
// before А).
TEST_F(AnketTest, ListsAndFindsYoAfterYe)
{
    // These three join the five of the fixture, hence the look at the first five rows only;
    // ИВЧЕНКО, ПЕТРОВ and СИДОРОВ follow them.
    addPerson({20, u"ЖУКОВ"_s, u"ЖАН"_s, QString(), 1});
    addPerson({21, u"ЁЛКИНА"_s, u"ЕЛЕНА"_s, QString(), 2});
    addPerson({22, u"ЕГОРОВ"_s, u"ЕГОР"_s, QString(), 3});
    TfAnket* list = open();
    EXPECT_EQ(families(list).mid(0, 5),
              (QStringList{u"АНДРЕЕВ"_s, u"ЕГОРОВ"_s, u"ЁЛКИНА"_s, u"ЖУКОВ"_s, u"ИВАНОВ"_s}));
    type(list, u"ё"_s);
    EXPECT_EQ(current(list), u"ЁЛКИНА"_s);
    UiHarness::setText(list, u"RzEdit1"_s, QString());
    type(list, u"ЕЛ"_s); // no ЕЛ…: the first greater key is ЁЛКИНА
    EXPECT_EQ(current(list), u"ЁЛКИНА"_s);
    UiHarness::setText(list, u"RzEdit1"_s, QString());
    type(list, u"ЁМ"_s);
    EXPECT_EQ(current(list), u"ЖУКОВ"_s);
    list->leave();
}

TEST_F(AnketTest, TheFilterDecidesWhatTheGridCountingAndMarkingSee)
{
    TfAnket* list = open();
    // One answer for each of the six clicks below: three counts, two markings and one unmarking,
    // each ending in a single notice.
    answer({box::accept, box::accept, box::accept, box::accept, box::accept, box::accept});
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать работающих"_s);
    EXPECT_EQ(families(list), (QStringList{u"АНДРЕЕВ"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    UiHarness::click(list, u"RzBitBtn12"_s);
    // Moves the cursor off the first row before marking. Marking goes over the rows, and only from
    // another row can it be seen that the cursor is put back.
    type(list, u"С"_s);
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(marked(), (QStringList{u"АНДРЕЕВ"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s})) << "only working persons";
    EXPECT_EQ(current(list), u"СИДОРОВ"_s) << "back on the row that was current";

    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать уволенных"_s);
    EXPECT_EQ(families(list), (QStringList{u"ИВЧЕНКО"_s, u"ПЕТРОВ"_s}));
    UiHarness::click(list, u"RzBitBtn12"_s);
    UiHarness::click(list, u"RzBitBtn6"_s);
    // The marks add up: three working persons from the first filter and the two dismissed from
    // this one. Marking under a filter does not clear the marks it hides.
    EXPECT_EQ(marked().size(), 5);

    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать всех"_s);
    EXPECT_EQ(families(list).size(), 5);
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_TRUE(marked().isEmpty());
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Количество анкетных\rданных: 3 шт."_s, u"Все документы АДВ-1 помечены."_s,
                           u"Количество анкетных\rданных: 2 шт."_s, u"Все документы АДВ-1 помечены."_s,
                           u"Все документы АДВ-1 размечены."_s, u"Количество анкетных\rданных: 5 шт."_s}));
    list->leave();
}

TEST_F(AnketTest, AnEmptyListAsksNothingPrintsNothingAndCountsZero)
{
    // Has to exist before anything could be printed, as it collects the texts of the previews; at
    // the end it must still be empty.
    Previews previews;
    TfAnket* list = open();
    // The marks are set while all five persons are shown, so rows 2 and 3 are the dismissed. They
    // later prove that unmarking an empty list leaves hidden persons alone.
    for (const int row : {2, 3})
        clickMark(list, row); // the dismissed persons marked
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать работающих"_s);
    for (int i = 0; i < 3; ++i) { // the working persons are deleted one by one
        answer({box::accept, box::accept});
        UiHarness::click(list, u"RzBitBtn4"_s);
    }
    EXPECT_EQ(families(list), QStringList());
    // Drops the boxes of the three deletions, so that the list compared below holds only what the
    // empty list itself shows.
    ui.boxes().forgetShown();

    // Delete, change, print and Enter get no answers queued, since with no row under the cursor
    // none of them may raise a box or open a window.
    UiHarness::click(list, u"RzBitBtn4"_s);
    UiHarness::click(list, u"RzBitBtn3"_s);
    UiHarness::click(list, u"RzBitBtn5"_s);
    UiHarness::key(list->RzEdit1, Qt::Key_Return);
    answer({box::accept, box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn6"_s);
    UiHarness::click(list, u"RzBitBtn7"_s);
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().texts(), (QStringList{u"Все документы АДВ-1 помечены."_s, u"Все документы АДВ-1 размечены."_s,
                                               u"Количество анкетных\rданных: 0 шт."_s}));
    EXPECT_TRUE(previews.texts.isEmpty());
    EXPECT_EQ(marked(), (QStringList{u"ИВЧЕНКО"_s, u"ПЕТРОВ"_s})) << "marking saw no dismissed person";
    list->leave();
}

TEST_F(AnketTest, DeletesThePersonUnderTheCursorWithAllDocuments)
{
    // Gives ИВАНОВ the documents 10 and 11, and СИДОРОВ a set of his own numbered from 50, so the
    // test can tell deleting one person's documents from emptying the tables.
    addDocuments(3, 10);
    addDocuments(12, 50);
    // A snapshot of the tables' contents; comparing it whole catches a change in a table that the
    // checks below do not name.
    const QMap<QString, QStringList> before = contents();
    TfAnket* list = open();
    type(list, u"ИВА"_s);

    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(contents(), before) << "\"Отменить\" changes nothing";

    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    const QString question =
        u"Вы действительно хотите\rудалить анкетные данные сотрудника\rсо всеми введенными на них документами?"_s;
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{question, question,
                           u"Анкетные данные сотрудника\rсо всеми введенными на него документами\rбыли успешно удалены."_s}));
    UiHarness::settle();
    EXPECT_EQ(families(list), (QStringList{u"АНДРЕЕВ"_s, u"ИВЧЕНКО"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(current(list), u"ИВЧЕНКО"_s) << "on the row that followed";
    EXPECT_EQ(list->DBGridEh1->datasetModel()->currentRow(), 1);
    // These tables carry the person's number, so only 12 may remain once person 3 is gone.
    for (const QString& table : {u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s, u"szv4.dbf"_s, u"szv3.dbf"_s,
                                 u"szv1.dbf"_s, u"szvk.dbf"_s, u"szv6.dbf"_s, u"spv.dbf"_s}) {
        const QStringList persons = column(table, u"num"_s);
        EXPECT_EQ(QSet<QString>(persons.begin(), persons.end()), QSet<QString>{u"12"_s}) << table.toStdString();
    }
    // These tables know only the number of the document, so they are cleaned through it. They must
    // also be non-empty, or losing СИДОРОВ's rows would pass unnoticed.
    for (const QString& table : {u"szv4s.dbf"_s, u"szv6l.dbf"_s, u"szvk_org.dbf"_s, u"szvkl.dbf"_s, u"szvk_st.dbf"_s}) {
        const QStringList documents = column(table, u"num_doc"_s);
        EXPECT_FALSE(documents.contains(u"10"_s) || documents.contains(u"11"_s)) << table.toStdString();
        EXPECT_FALSE(documents.isEmpty()) << table.toStdString();
    }
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s).size(), 4);
    EXPECT_FALSE(list->RzPanel2->isVisible());
    EXPECT_FALSE(list->Dbf_anket->isOpen());

    // The last person of the list: the cursor goes to the new last row.
    UiHarness::setText(list, u"RzEdit1"_s, u"С"_s);
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    UiHarness::settle();
    EXPECT_EQ(current(list), u"ПЕТРОВ"_s);
    // АНДРЕЕВ, ИВЧЕНКО and ПЕТРОВ remain, so the last row is 2; there is no following row for the
    // cursor to take.
    EXPECT_EQ(list->DBGridEh1->datasetModel()->currentRow(), 2);
    EXPECT_TRUE(column(u"szv6.dbf"_s, u"num"_s).isEmpty());
    list->leave();
}

TEST_F(AnketTest, DeletesTheMarkedPersonsThatTheFilterShows)
{
    addDocuments(3, 10);
    TfAnket* list = open();
    for (const int row : {0, 2, 4})
        clickMark(list, row); // АНДРЕЕВ, ИВЧЕНКО (dismissed), СИДОРОВ

    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(families(list).size(), 5);

    // Hides ИВЧЕНКО, though he is marked. Of the three marked only АНДРЕЕВ and СИДОРОВ go, which
    // makes the count 2.
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать работающих"_s);
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные АДВ-1 удалены\rв количестве: 2 формы."_s);
    EXPECT_EQ(families(list), QStringList{u"ИВАНОВ"_s});
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num"_s), (QStringList{u"3"_s, u"3"_s})) << "the unmarked keep their documents";
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num"_s), QStringList{u"3"_s});

    // A mark just clicked is posted before the marked are deleted.
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать всех"_s);
    EXPECT_EQ(families(list), (QStringList{u"ИВАНОВ"_s, u"ИВЧЕНКО"_s, u"ПЕТРОВ"_s}));
    // ИВЧЕНКО has kept his mark from the beginning, so together with ИВАНОВ, marked here, two are
    // deleted and ПЕТРОВ is left.
    clickMark(list, 0);
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные АДВ-1 удалены\rв количестве: 2 формы."_s);
    EXPECT_EQ(families(list), QStringList{u"ПЕТРОВ"_s});
    EXPECT_TRUE(column(u"szv4s.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_EQ(ui.boxes().texts().value(0),
              u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
              u"Вы действительно хотите удалить\rпомеченные анкетные данные?"_s);
    EXPECT_FALSE(list->RzPanel2->isVisible());
    list->leave();
}

TEST_F(AnketTest, PrintsTheQuestionnaireOfThePersonUnderTheCursorOnce)
{
    // The report is loaded from the test base's own folder, so the program's form has to be copied
    // there before printing.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/adv-1.fr3"_s),
                            QDir(base.reportPath()).filePath(u"adv-1.fr3"_s)));
    {
        // The block closes the table before the window opens. The index must be chosen before
        // findKey, because the key 3 is a person's number only in that index.
        DbfTable anket;
        anket.open(base.databasePath(), u"anket.dbf"_s);
        anket.setIndexName(u"num"_s);
        ASSERT_TRUE(anket.findKey(3));
        anket.edit();
        anket.setValue(u"d_birth", QDate(1970, 5, 1));
        anket.setValue(u"r_street", u"ЛЕНИНА"_s);
        anket.setValue(u"nomer", u"0"_s);
        anket.post();
    }
    Previews previews;
    TfAnket* list = open();
    type(list, u"ИВА"_s);
    UiHarness::click(list, u"RzBitBtn5"_s);
    ASSERT_EQ(previews.texts.size(), 1);
    const QString printed = previews.texts.constFirst();
    EXPECT_EQ(printed.count(u"АНКЕТА ЗАСТРАХОВАННОГО ЛИЦА"_s), 1) << "one row, one questionnaire";
    // The sex and the date 01.03.2010 are not written above; they were already in ИВАНОВ's
    // questionnaire, so the form is shown to take both old and new values.
    for (const QString& value : {u"123-456-789 64"_s, u"ИВАНОВ"_s, u"МУЖСКОЙ"_s, u"01.05.1970"_s, u"ЛЕНИНА"_s,
                                 u"РОССИЙСКАЯ ФЕДЕРАЦИЯ"_s, u"01.03.2010"_s})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString();
    EXPECT_FALSE(printed.contains(u"АНДРЕЕВ"_s));
    list->leave();
}

} // namespace
} // namespace vorn::test::anket_test

/*
 * Runs the lists of two kinds of form, TfSzv6 and TfSpv, against a small database and checks what
 * they show, mark, delete and print. The same typed tests run for both kinds: they drive a list by
 * control names, then compare the grid, the message boxes and the table columns, including the
 * tables of the kind that must stay untouched. The print tests build on the same rows, add report
 * templates and employer details, and compare the preview text. Replies to message boxes are
 * pushed before the click that raises them.
 */
#include "forms2010/PaymentPercentagePanel.h"
#include "forms2010/Spv.h"
#include "forms2010/Szv6.h"
#include "persons/Anket_red.h"
#include "platform/ui/Calculator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/SignedFormPages.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn::test::form_lists_test {
namespace {

using testing::Previews;
using testing::UiHarness;

// The traits a typed test needs for one kind. The table stem gives three tables: szv6.dbf for the
// forms, szv6s.dbf for their main periods and szv6l.dbf for the preferential rows. The stem in
// other names the tables that must not change, counter is the field of num.dbf for this kind, and
// name is the wording the message boxes use.
struct Szv6Kind {
    using Window = TfSzv6;
    static inline const QString table = u"szv6"_s;
    static inline const QString other = u"spv"_s;
    static inline const QString counter = u"num_szv6"_s;
    static inline const QString name = u"СЗВ-6"_s;
};

// The mirror of Szv6Kind: table and other are swapped, so a list that touched the wrong kind's
// tables fails in one run or the other.
struct SpvKind {
    using Window = TfSpv;
    static inline const QString table = u"spv"_s;
    static inline const QString other = u"szv6"_s;
    static inline const QString counter = u"num_spv"_s;
    static inline const QString name = u"СПВ-1"_s;
};

// Persons АНДРЕЕВ (1), ИВАНОВ (3) and the dismissed ИВЧЕНКО (4), each with forms of both
// kinds numbered alike: ИВАНОВ 1 and 2 of 2010 (1 marked) and 10 and 11 of 2011, АНДРЕЕВ 3
// of 2011, ИВЧЕНКО 5 of 2010. Form 10 has the main periods 100 (three preferential rows) and
// 101 (one); form 11 the main period 110, form 1 the main period 12, each with one
// preferential row.
class FormListFixture : public testing::BaseFixture {
protected:
    // Tests state row counts and row order outright: 6 forms, 4 main periods and 6 preferential
    // rows for each kind. A row added or moved here changes those expectations across the typed
    // tests.
    void SetUp() override
    {
        // The last field, uvol, is what the person filter works on: true puts ИВЧЕНКО among the
        // dismissed, so filtering on working persons must hide him and filtering on dismissed ones
        // must leave him alone.
        fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"uvol"_s},
             {{1, 20, u"112-233-445 95"_s, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, false},
              {3, 123, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, false},
              {4, 7, u"001-001-001 12"_s, u"ИВЧЕНКО"_s, u"ИГОРЬ"_s, true}});
        fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{1, QDate(1960, 1, 1)}, {3, QDate(1970, 5, 1)}, {4, QDate()}});
        // Both kinds get identical rows under identical numbers. A deletion or a mark that reached
        // the other kind would therefore find a matching number there and show up in the checks.
        for (const QString& kind : {u"szv6"_s, u"spv"_s}) {
            // Column tip_szv is 1 for form 10 and 2 for the rest, which is why the print tests
            // take form 10 for the first type and form 11 for the second. Only form 1 starts with
            // check set.
            fill(kind + u".dbf"_s,
                 {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"check"_s,
                  u"tip_szv"_s, u"dohod"_s, u"strah"_s, u"nakop"_s},
                 {{1, 3, 2010, 1, u"ИСХД"_s, u"НР"_s, true, 2, 1000.0, 140.0, 60.0},
                  {2, 3, 2010, 2, u"ИСХД"_s, u"НР"_s, false, 2, 2000.0, 280.0, 120.0},
                  {10, 3, 2011, 1, u"ИСХД"_s, u"НР"_s, false, 1, 30000.5, 4200.07, 1800.03},
                  {11, 3, 2011, 2, u"КОРР"_s, u"НР"_s, false, 2, 3000.0, 420.0, 180.0},
                  {3, 1, 2011, 1, u"ИСХД"_s, u"НР"_s, false, 2, 500.0, 70.0, 30.0},
                  {5, 4, 2010, 1, u"ИСХД"_s, u"НР"_s, false, 2, 100.0, 14.0, 6.0}});
            // Main periods hang on a form by num_doc and have their own number in num_doc2. Forms
            // 2, 3 and 5 have none, so deleting form 3 must leave this table as it is.
            fill(kind + u"s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                 {{10, 100, 1, QDate(2011, 1, 1), QDate(2011, 2, 15)},
                  {10, 101, 2, QDate(2011, 2, 16), QDate(2011, 3, 31)},
                  {11, 110, 1, QDate(2011, 4, 1), QDate(2011, 6, 30)},
                  {1, 12, 1, QDate(2010, 1, 1), QDate(2010, 6, 30)}});
            // Preferential rows repeat num_doc and num_doc2 of their main period and are counted
            // within it by n_zap. Deleting form 10 must take four rows from here, three under 100
            // and one under 101, and leave 110 and 12.
            fill(kind + u"l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s, u"us_tr"_s, u"kps"_s},
                 {{10, 100, 1, u"РКС"_s, u"27-1"_s, u"1010100а-1753а"_s},
                  {10, 100, 2, u"МКС"_s, QString(), QString()},
                  {10, 100, 3, u"ЧАЭС"_s, QString(), QString()},
                  {10, 101, 1, u"ЗАПОВЕДНИК"_s, QString(), QString()},
                  {11, 110, 1, u"ОТКРЫТОЕ"_s, QString(), QString()},
                  {1, 12, 1, u"ДЕКРЕТ"_s, QString(), QString()}});
        }
        // The counters stand at the highest numbers in use: person 4, and form 11 for both kinds.
        // Tests compare them afterwards to show that neither editing persons nor deleting forms
        // moves them.
        fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s, u"num_spv"_s}, {{4, 11, 11}});
    }

    void fill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows) const
    {
        base.fill(table, fields, rows);
    }
    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }

    // The values of the field of the rows whose other field holds the value, sorted.
    QStringList where(const QString& table, const QString& field, const QString& test, const QString& value) const
    {
        const QStringList values = column(table, field);
        const QStringList tests = column(table, test);
        QStringList found;
        for (qsizetype i = 0; i < values.size(); ++i)
            if (tests.value(i) == value)
                found << values[i];
        found.sort();
        return found;
    }

    // Queues replies for boxes still to come, so it has to run before the click that raises them.
    // Give one reply for each box, plain notices included: deleting the marked forms takes two,
    // one for the question and one for the count.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    static QList<QStringList> forms(const PersonFormsWindow* list) { return UiHarness::gridRows(*list->DBGridEh2); }
    // The number and year of each form the grid shows.
    static QStringList shownForms(const PersonFormsWindow* list)
    {
        QStringList shown;
        Dataset& forms = *list->formsTable;
        // Walking the table moves the same cursor the list works with, so the place is remembered
        // and restored; the tests go on to delete or check the current form. Zero stands for an
        // empty table, where there is no row to return to.
        const Dataset::Bookmark here = forms.isEmpty() ? 0 : forms.bookmark();
        for (forms.first(); !forms.eof(); forms.next())
            shown << forms.asString(u"num_doc"_s) + u'/' + forms.asString(u"period"_s);
        if (here != 0)
            forms.gotoBookmark(here);
        // The grid has to show as many rows as the table yields under its current range. This is
        // an EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(shown.size(), list->DBGridEh2->rowCount());
        return shown;
    }
    // Moves the person cursor by typing into the search box, and the forms follow. The year chosen
    // in RzComboBox2 stays in force. A failed ASSERT_EQ leaves only this helper, so the calling
    // test runs on with the wrong person.
    static void find(PersonFormsWindow* list, const QString& family)
    {
        UiHarness::setText(list, u"RzEdit1"_s, family);
        ASSERT_EQ(list->Dbf_spis->asString(u"family"_s), family);
    }
};

// Binds the fixture to one kind. Because the base class depends on the template parameter, test
// bodies must reach inherited members through this->; unqualified names would not be looked up
// there.
template <class Kind>
class FormListTest : public FormListFixture {
protected:
    using Window = typename Kind::Window;
    Window* open() { return ui.open<Window>(); }
};

using Kinds = ::testing::Types<Szv6Kind, SpvKind>;
// Instantiates every TYPED_TEST below once for each type in Kinds, so each expectation has to hold
// for both lists or be written through TypeParam.
TYPED_TEST_SUITE(FormListTest, Kinds);

// Crosses the two filters, person and year, and checks after each change that the forms belong to
// the person now under the cursor and to the chosen year. It then opens the person editor in both
// modes and closes the list.
TYPED_TEST(FormListTest, ShowsTheFormsOfThePersonUnderTheCursorOfEveryYearOrOfOne)
{
    auto* list = this->open();
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh1).size(), 3);
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по фамилии:"_s);
    QStringList years;
    for (int i = 0; i < list->RzComboBox2->count(); ++i)
        years << list->RzComboBox2->itemText(i);
    EXPECT_EQ(years, (QStringList{u"Все"_s, u"2010"_s, u"2011"_s}));
    EXPECT_EQ(list->RzComboBox2->currentText(), u"Все"_s);
    EXPECT_EQ(this->shownForms(list), QStringList{u"3/2011"_s}) << "АНДРЕЕВ first";

    this->find(list, u"ИВАНОВ"_s);
    EXPECT_EQ(this->shownForms(list), (QStringList{u"1/2010"_s, u"2/2010"_s, u"10/2011"_s, u"11/2011"_s}));
    UiHarness::setText(list, u"RzComboBox2"_s, u"2011"_s);
    EXPECT_EQ(this->shownForms(list), (QStringList{u"10/2011"_s, u"11/2011"_s}));
    // The year is still 2011 here, and changing the person must not reset it. Form 5 of ИВЧЕНКО is
    // of 2010, so the grid is empty until the year is switched.
    this->find(list, u"ИВЧЕНКО"_s);
    EXPECT_TRUE(this->shownForms(list).isEmpty()) << "his only form is of 2010";
    UiHarness::setText(list, u"RzComboBox2"_s, u"2010"_s);
    EXPECT_EQ(this->shownForms(list), QStringList{u"5/2010"_s});

    // The person filter moves the cursor; the forms follow it.
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать работающих"_s);
    EXPECT_NE(list->Dbf_spis->asString(u"family"_s), u"ИВЧЕНКО"_s);
    UiHarness::setText(list, u"RzComboBox2"_s, u"Все"_s);
    this->find(list, u"ИВАНОВ"_s);
    EXPECT_EQ(this->shownForms(list).size(), 4);
    // One person is left, so the cursor has to land on ИВЧЕНКО without a search. The year was set
    // back to all beforehand; with 2011 his form would be hidden.
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать уволенных"_s);
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh1).size(), 1);
    EXPECT_EQ(this->shownForms(list), QStringList{u"5/2010"_s});
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать всех"_s);

    // The person buttons open the questionnaire editor over the list.
    for (const auto& [button, mode] : {std::pair{u"RzBitBtn5"_s, 0}, {u"RzBitBtn6"_s, 1}}) {
        UiHarness::click(list, button);
        auto* editor = openWindow<TfAnket_red>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parentWidget(), list);
        EXPECT_EQ(editor->EditMode, mode);
        // Pushed before exit(), so that a box raised on leaving the editor finds a reply that
        // drops the changes.
        this->answer({box::discard});
        editor->exit();
    }
    EXPECT_EQ(this->column(u"num.dbf"_s, TypeParam::counter), QStringList{u"11"_s});

    UiHarness::click(list, u"RzBitBtn1"_s);
    // The window is looked up only after pending events have run, since closing may finish later
    // than the click. The main menu must be usable again once the list is gone.
    UiHarness::settle();
    EXPECT_EQ(openWindow<typename TypeParam::Window>(), nullptr);
    EXPECT_TRUE(this->ui.host().menuEnabled());
}

// Follows one deletion through the three tables of the kind, first refused and then confirmed, and
// repeats it until the year's range is empty. The year filter keeps ИВАНОВ's forms of 2010 out of
// reach.
TYPED_TEST(FormListTest, DeletesTheCurrentFormWithItsPeriodsAndNothingElse)
{
    const QString table = TypeParam::table;
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    UiHarness::setText(list, u"RzComboBox2"_s, u"2011"_s);
    // Guards the rest of the test: the range of 2011 must start on form 10, the one with two main
    // periods, or the row counts below would mean nothing.
    ASSERT_EQ(list->formsTable->asInteger(u"num_doc"_s), 10);

    this->answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), u"Вы действительно хотите\rудалить индивидуальные сведения\rза 2011 год?"_s);
    EXPECT_EQ(this->column(table + u".dbf"_s, u"num_doc"_s).size(), 6) << "\"Отменить\" deletes nothing";

    this->answer({box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    UiHarness::settle();
    EXPECT_EQ(this->shownForms(list), QStringList{u"11/2011"_s});
    EXPECT_EQ(this->column(table + u".dbf"_s, u"num_doc"_s),
              (QStringList{u"1"_s, u"2"_s, u"11"_s, u"3"_s, u"5"_s}));
    // Of main periods 100, 101, 110 and 12, the first two belonged to form 10. The preferential
    // table drops from six rows to two for the same reason.
    EXPECT_EQ(this->column(table + u"s.dbf"_s, u"num_doc2"_s), (QStringList{u"110"_s, u"12"_s}));
    EXPECT_EQ(this->column(table + u"l.dbf"_s, u"num_doc2"_s), (QStringList{u"110"_s, u"12"_s}));
    // The starting counts of the fixture: 6 forms, 4 main periods and 6 preferential rows. The
    // other kind also has a form 10, so a deletion by number in the wrong table would lower one of
    // them.
    for (const auto& [suffix, rows] : {std::pair{u".dbf"_s, 6}, {u"s.dbf"_s, 4}, {u"l.dbf"_s, 6}})
        EXPECT_EQ(this->column(TypeParam::other + suffix, u"num_doc"_s).size(), rows)
            << "the other kind of form keeps its rows";
    EXPECT_EQ(this->column(u"num.dbf"_s, TypeParam::counter), QStringList{u"11"_s}) << "numbers are never reused";
    EXPECT_FALSE(list->RzPanel2->isVisible());

    // The last form of the range: nothing is asked once the range is empty.
    this->answer({box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_TRUE(this->shownForms(list).isEmpty());
    EXPECT_TRUE(this->where(table + u"s.dbf"_s, u"num_doc2"_s, u"num_doc"_s, u"11"_s).isEmpty());
    // Clears the recorded texts of the earlier questions. Without it the check that neither
    // deleting nor printing raises a box on an empty range would fail on old entries.
    this->ui.boxes().forgetShown();
    UiHarness::click(list, u"RzBitBtn4"_s);
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_TRUE(this->ui.boxes().texts().isEmpty());
    list->leave();
}

// Marking and clearing differ in reach: marking follows the chosen year but covers all persons,
// while clearing ignores the year. In both cases the list must come back to the person and range
// it had.
TYPED_TEST(FormListTest, MarksTheFormsOfTheYearOfEveryPersonAndClearsThemAll)
{
    const QString table = TypeParam::table + u".dbf"_s;
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    UiHarness::setText(list, u"RzComboBox2"_s, u"2011"_s);
    // Steps off the first row on purpose. If the cursor were left on form 10, a list that simply
    // returned to the top after marking would pass unnoticed.
    list->formsTable->next();
    ASSERT_EQ(list->formsTable->asInteger(u"num_doc"_s), 11);

    // One reply for each of the three notices that follow: two for marking and one for clearing.
    this->answer({box::accept, box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn10"_s);
    // Marking with 2011 chosen adds 10 and 11 of ИВАНОВ and 3 of АНДРЕЕВ. Form 1 was marked from
    // the start; forms 2 and 5 are of 2010 and stay unmarked.
    EXPECT_EQ(this->where(table, u"num_doc"_s, u"check"_s, u"true"_s), (QStringList{u"1"_s, u"10"_s, u"11"_s, u"3"_s}))
        << "the 2011 forms of every person, and the form of 2010 marked before";
    EXPECT_EQ(this->where(TypeParam::other + u".dbf"_s, u"num_doc"_s, u"check"_s, u"true"_s), QStringList{u"1"_s});
    EXPECT_EQ(list->formsTable->asInteger(u"num_doc"_s), 11) << "back on the form it stood on";
    EXPECT_EQ(this->shownForms(list), (QStringList{u"10/2011"_s, u"11/2011"_s})) << "ranged again";
    // Row 1 is form 11, the second in the range. The table was checked above; this makes sure the
    // grid shows the mark too.
    EXPECT_TRUE(list->DBGridEh2->isChecked(1, 0));

    UiHarness::setText(list, u"RzComboBox2"_s, u"Все"_s);
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_EQ(this->where(table, u"check"_s, u"check"_s, u"true"_s).size(), 6);

    UiHarness::setText(list, u"RzComboBox2"_s, u"2010"_s);
    // The year is 2010 while clearing, yet the marks on the 2011 forms must go as well, so no
    // marked row may remain in the table.
    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_TRUE(this->where(table, u"num_doc"_s, u"check"_s, u"true"_s).isEmpty()) << "every year is cleared";
    EXPECT_EQ(this->where(TypeParam::other + u".dbf"_s, u"num_doc"_s, u"check"_s, u"true"_s), QStringList{u"1"_s});
    EXPECT_EQ(this->shownForms(list), (QStringList{u"1/2010"_s, u"2/2010"_s}));
    EXPECT_EQ(this->ui.boxes().texts(), (QStringList{u"Все документы %1 помечены."_s.arg(TypeParam::name),
                                                     u"Все документы %1 помечены."_s.arg(TypeParam::name),
                                                     u"Все документы %1 размечены."_s.arg(TypeParam::name)}));
    list->leave();
}

// Deletes by mark, not by cursor: the list stands on АНДРЕЕВ, but form 1 of ИВАНОВ goes too.
// Covered are a refusal, a run that deletes two forms and a run with nothing marked.
TYPED_TEST(FormListTest, DeletesTheMarkedFormsOfEveryPersonWithTheirPeriods)
{
    const QString table = TypeParam::table;
    auto* list = this->open();
    this->find(list, u"АНДРЕЕВ"_s);
    const QString question = u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                              u"Вы действительно хотите удалить\rпомеченные индивидуальные сведения?"_s;

    this->answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->column(table + u".dbf"_s, u"num_doc"_s).size(), 6);

    // Form 1 of ИВАНОВ is marked; a mark clicked on АНДРЕЕВ's form is posted first.
    DatasetTableModel* model = list->DBGridEh2->datasetModel();
    // Sets the mark through the model, as a click in the grid would. The edit may still be pending
    // in the current row, so the deletion has to post it first or form 3 would be missed and the
    // count would be 1.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    UiHarness::settle();
    // The refused question is recorded as well, which is why it appears twice. The count is 2, for
    // form 1 marked by the fixture and form 3 marked just now.
    EXPECT_EQ(this->ui.boxes().texts(),
              (QStringList{question, question, u"Помеченные %1 удалены\rв количестве: 2 формы."_s.arg(TypeParam::name)}));
    EXPECT_EQ(this->column(table + u".dbf"_s, u"num_doc"_s), (QStringList{u"2"_s, u"10"_s, u"11"_s, u"5"_s}));
    // Form 1 takes main period 12 and its preferential row with it, while form 3 had neither. That
    // leaves three main periods and five of the six preferential rows.
    EXPECT_EQ(this->column(table + u"s.dbf"_s, u"num_doc"_s), (QStringList{u"10"_s, u"10"_s, u"11"_s}));
    EXPECT_FALSE(this->column(table + u"l.dbf"_s, u"num_doc2"_s).contains(u"12"_s));
    EXPECT_EQ(this->column(table + u"l.dbf"_s, u"num_doc2"_s).size(), 5);
    EXPECT_TRUE(this->shownForms(list).isEmpty()) << "АНДРЕЕВ has no form left";
    EXPECT_EQ(this->column(TypeParam::other + u".dbf"_s, u"num_doc"_s).size(), 6);

    // With no marks left the question is still asked and the result still reported, so two replies
    // are needed again. The noun changes with the number: 2 формы, 0 форм.
    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), u"Помеченные %1 удалены\rв количестве: 0 форм."_s.arg(TypeParam::name));
    EXPECT_EQ(this->column(table + u".dbf"_s, u"num_doc"_s).size(), 4);
    this->find(list, u"ИВАНОВ"_s);
    EXPECT_EQ(this->shownForms(list), (QStringList{u"2/2010"_s, u"10/2011"_s, u"11/2011"_s}));
    list->leave();
}

// Unlike the deletions above, removing a person must clear his forms from both kinds, whichever
// list it is started from. The cursor passes to the next person, ИВЧЕНКО.
TYPED_TEST(FormListTest, DeletesThePersonWithAllDocuments)
{
    auto* list = this->open();
    this->find(list, u"ИВАНОВ"_s);
    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn8"_s);
    UiHarness::settle();
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ИВЧЕНКО"_s);
    EXPECT_EQ(this->shownForms(list), QStringList{u"5/2010"_s});
    for (const QString& kind : {u"szv6"_s, u"spv"_s}) {
        EXPECT_EQ(this->column(kind + u".dbf"_s, u"num_doc"_s), (QStringList{u"3"_s, u"5"_s}));
        // All four main periods of the fixture belong to forms of ИВАНОВ, so the table ends up
        // empty. Forms 3 and 5 never had any.
        EXPECT_TRUE(this->column(kind + u"s.dbf"_s, u"num_doc"_s).isEmpty());
    }
    list->leave();
}

// The payment percentages of a period are one set for both kinds of form.
TEST_F(FormListFixture, ThePaymentPercentagesOfAPeriodAreSharedByBothLists)
{
    auto* szv6 = ui.open<TfSzv6>();
    PaymentPercentagePanel* panel = szv6->RzPanel4;
    EXPECT_FALSE(panel->isVisible());
    UiHarness::click(szv6, u"RzBitBtn12"_s);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Year_k->count(), 2);
    EXPECT_EQ(panel->Year_k->currentText(), QString());

    // Replies for the two refusals: the first save lacks the year, the second has a year but no
    // period. The panel has to stay open after both.
    answer({box::accept, box::accept});
    UiHarness::click(panel, u"RzBitBtn13"_s);
    // The periods offered depend on the year: two for 2010, four for 2011. Changing the year must
    // also leave the period blank, which is what makes the second save fail.
    UiHarness::setText(panel, u"Year_k"_s, u"2010"_s);
    EXPECT_EQ(panel->Period_k->count(), 2) << "the half-years of 2010";
    UiHarness::setText(panel, u"Year_k"_s, u"2011"_s);
    QStringList quarters;
    for (int i = 0; i < panel->Period_k->count(); ++i)
        quarters << panel->Period_k->itemText(i);
    EXPECT_EQ(quarters, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(panel->Period_k->currentText(), QString());
    UiHarness::click(panel, u"RzBitBtn13"_s);
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Календарный год\rдолжен быть заполнен."_s, u"Отчетный период\rдолжен быть заполнен."_s}));
    EXPECT_TRUE(panel->isVisible());

    UiHarness::setText(panel, u"Period_k"_s, u"2"_s);
    EXPECT_EQ(panel->Koef_s->value(), 0) << "no keys for the period";
    EXPECT_EQ(panel->Koef_n->value(), 0);
    UiHarness::setText(panel, u"Koef_s"_s, u"100"_s);
    // Typed with a decimal comma but shown and stored with a point: 12,5 becomes 12.50000 in the
    // box and 12.5 in the settings.
    UiHarness::setText(panel, u"Koef_n"_s, u"12,5"_s);
    EXPECT_EQ(UiHarness::text(panel, u"Koef_s"_s), u"100.00000"_s) << "left, with all its decimals";
    // Doubling gives 25 and halving brings back 12.5. The round trip works only if each popup
    // starts from the value in the box and Enter writes the result back; starting from zero would
    // end at zero.
    for (const QString& keys : {u"*2"_s, u"/2"_s}) { // the calculator starts from the percentage
        UiHarness::click(panel, u"Koef_n_calc"_s);
        auto* calculator = panel->Koef_n->findChild<CalculatorPopup*>();
        ASSERT_NE(calculator, nullptr);
        UiHarness::type(calculator, keys);
        UiHarness::key(calculator, Qt::Key_Enter);
        UiHarness::settle();
    }
    EXPECT_EQ(UiHarness::text(panel, u"Koef_n"_s), u"12.50000"_s);
    UiHarness::click(panel, u"RzBitBtn13"_s);
    EXPECT_FALSE(panel->isVisible());
    // The key joins the name, the year and the period: Koef_s_ with 2011 and 2 gives Koef_s_20112.
    // The value is kept without the padding zeros of the display.
    EXPECT_EQ(base.databaseIni().readString(u"Szv6"_s, u"Koef_s_20112"_s, {}), u"100"_s);
    EXPECT_EQ(base.databaseIni().readString(u"Szv6"_s, u"Koef_n_20112"_s, {}), u"12.5"_s);

    // "Отменить" writes nothing.
    UiHarness::click(szv6, u"RzBitBtn12"_s);
    // Opening the panel again must start from zero and not from the 100 just saved. The cancelled
    // entry goes to period 1, whose key Koef_s_20111 no earlier step has written.
    EXPECT_EQ(panel->Koef_s->value(), 0);
    UiHarness::setText(panel, u"Year_k"_s, u"2011"_s);
    UiHarness::setText(panel, u"Period_k"_s, u"1"_s);
    UiHarness::setText(panel, u"Koef_s"_s, u"50"_s);
    UiHarness::click(panel, u"RzBitBtn14"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(base.databaseIni().valueExists(u"Szv6"_s, u"Koef_s_20111"_s));
    szv6->leave();
    UiHarness::settle();

    // The second list reads the settings under the same section and keys, so the pair saved from
    // TfSzv6 must appear once the same year and period are chosen.
    auto* spv = ui.open<TfSpv>();
    UiHarness::click(spv, u"RzBitBtn12"_s);
    UiHarness::setText(spv->RzPanel4, u"Year_k"_s, u"2011"_s);
    UiHarness::setText(spv->RzPanel4, u"Period_k"_s, u"2"_s);
    EXPECT_EQ(spv->RzPanel4->Koef_s->value(), 100);
    EXPECT_EQ(spv->RzPanel4->Koef_n->value(), 12.5);
    EXPECT_EQ(UiHarness::text(spv->RzPanel4, u"Koef_n"_s), u"12.50000"_s);
    spv->leave();
}

// Adds what printing needs to the rows of the base fixture: the report templates and the employer
// details. The helper print() then goes the whole way from the list to the preview text.
class FormPrintTest : public FormListFixture {
protected:
    void SetUp() override
    {
        FormListFixture::SetUp();
        // The templates are copied from the program's report folder into the one of the test base.
        // QFile::copy does not overwrite, so it would fail if a file of that name were already
        // there.
        for (const QString& name : {u"Szv-6-1.fr3"_s, u"Szv-6-2.fr3"_s, u"Szv-6-2p.fr3"_s, u"spv-1.fr3"_s})
            ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/"_s + name),
                                    QDir(base.reportPath()).filePath(name)))
                << name.toStdString();
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Reg_num"_s, u"087-123-004567"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"NameK"_s, u"ООО РОМАШКА"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Ruk1_fio"_s, u"СИДОРОВ С.С."_s));
    }

    // Prints form `form` of ИВАНОВ from the list and gives the text of the preview.
    template <class W>
    QString print(qint64 form)
    {
        // Must exist before the print button is clicked, since it collects the previews shown
        // while it is alive.
        Previews previews;
        auto* list = ui.open<W>();
        find(list, u"ИВАНОВ"_s);
        // Walks forward from the current row. If the number is not found the loop stops at the
        // end, and the check below reports it instead of a print of some other form being
        // compared.
        while (!list->formsTable->eof() && list->formsTable->asInteger(u"num_doc"_s) != form)
            list->formsTable->next();
        EXPECT_FALSE(list->formsTable->eof());
        UiHarness::click(list, u"RzBitBtn7"_s);
        list->leave();
        UiHarness::settle();
        EXPECT_EQ(previews.texts.size(), 1);
        EXPECT_EQ(previews.cut, QStringList()) << "every text of the print whole";
        // Yields an empty string if no preview was caught, so the caller's checks fail without an
        // index out of range.
        return previews.texts.value(0);
    }
};

// Form 10 has both main periods, so the dates and codes of 100 and 101 must all appear. The
// counter-check uses values of ИВАНОВ's forms 11 and 1, which would show up if rows were not
// limited to the printed form.
TEST_F(FormPrintTest, AnSzv6FormOfTheFirstTypePrintsItsPreferentialPeriods)
{
    const QString printed = print<TfSzv6>(10);
    EXPECT_TRUE(printed.contains(u"СЗВ-6-1"_s));
    for (const QString& value : {u"123-456-789 64"_s, u"ИВАНОВ"_s, u"087-123-004567"_s, u"ООО РОМАШКА"_s,
                                 u"СИДОРОВ С.С."_s, u"4200.07"_s, u"1800.03"_s, u"01.01.2011"_s, u"15.02.2011"_s,
                                 u"31.03.2011"_s, u"РКС"_s, u"27-1"_s, u"ЧАЭС"_s, u"ЗАПОВЕДНИК"_s})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString();
    for (const QString& other : {u"ОТКРЫТОЕ"_s, u"ДЕКРЕТ"_s, u"30.06.2011"_s})
        EXPECT_FALSE(printed.contains(other)) << "of another form: " << other.toStdString();
}

// The same form is printed twice and only the Szv62p setting differs. The first print has to come
// before the setting is written, and the second must lose the sheet signature while keeping the
// title and the sums.
TEST_F(FormPrintTest, AnSzv6FormOfTheSecondTypePrintsSignedOnEveryPageUnlessSwitchedOff)
{
    const QString everyPage = print<TfSzv6>(11);
    EXPECT_TRUE(everyPage.contains(u"СЗВ-6-2"_s));
    EXPECT_TRUE(everyPage.contains(u"Лист 1"_s)) << "the signatures on every page";
    for (const QString& value : {u"123-456-789 64"_s, u"420.00"_s, u"180.00"_s, u"087-123-004567"_s})
        EXPECT_TRUE(everyPage.contains(value)) << value.toStdString();
    // Form 11 does have a preferential row in the table, so its absence shows that the second type
    // leaves such rows out, not that there were none.
    EXPECT_FALSE(everyPage.contains(u"ОТКРЫТОЕ"_s)) << "no preferential periods";

    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Szv62p"_s, false));
    const QString once = print<TfSzv6>(11);
    EXPECT_TRUE(once.contains(u"СЗВ-6-2"_s));
    EXPECT_FALSE(once.contains(u"Лист 1"_s));
    EXPECT_TRUE(once.contains(u"420.00"_s));
}

// Form 11 carries tip_szv 2, for which TfSzv6 leaves the preferential row out. Here ОТКРЫТОЕ must
// be printed all the same. РКС belongs to form 10 and must not appear.
TEST_F(FormPrintTest, AnSpv1FormPrintsItsPreferentialPeriodsWhateverItsType)
{
    const QString printed = print<TfSpv>(11);
    EXPECT_TRUE(printed.contains(u"СПВ-1"_s));
    for (const QString& value : {u"123-456-789 64"_s, u"ИВАНОВ"_s, u"087-123-004567"_s, u"30.06.2011"_s,
                                 u"ОТКРЫТОЕ"_s, u"420.00"_s})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString();
    EXPECT_FALSE(printed.contains(u"РКС"_s));
}

// ИВАНОВ's form 20 of 2011/3 in the table of a kind, every value it prints distinct: its
// sums, dates, codes, a main period with a preferential row carrying every condition and a
// second main period.
class FormValuesPrintTest : public FormPrintTest {
protected:
    void SetUp() override
    {
        FormPrintTest::SetUp();
        // Completes the employer details begun in the base SetUp, which must run first. The second
        // signer has keys of his own, Ruk1_2_dol and Ruk1_2_fio, so mixed-up signers would show in
        // the printed lines.
        for (const auto& [key, value] : {std::pair{u"INN"_s, u"5260000001"_s}, {u"KPP"_s, u"526001001"_s},
                                         {u"OKPO"_s, u"12345678"_s}, {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
                                         {u"Ruk1_2_dol"_s, u"ГЛАВБУХ"_s}, {u"Ruk1_2_fio"_s, u"ОРЛОВА О.О."_s}})
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    }

    // Writes form 20 for one kind. Names and values are matched by position, so a field added to
    // one list needs its value at the same place in the other. The type only matters to the tests
    // that print through TfSzv6.
    void addForm(const QString& kind, int tipSzv) const
    {
        QStringList fields = {u"num_doc"_s, u"num"_s,     u"period"_s,  u"kvartal"_s, u"tip_sved"_s,
                              u"kateg"_s,   u"tip_szv"_s, u"dohod"_s,   u"strah"_s,   u"nakop"_s,
                              u"str_upl"_s, u"nak_upl"_s, u"d_zapol"_s};
        QVariantList row = {20, 3, 2011, 3, u"ОТМН"_s, u"ПНЭД"_s, tipSzv, 9876.54, 1234.56, 789.01, 2345.67, 890.12,
                            QDate(2011, 10, 5)};
        // The kinds differ in their own columns: szv6 has additional sums and the corrected
        // period, here 4 of 2010, while spv has the date it was drawn up on.
        if (kind == u"szv6"_s) {
            fields << u"str_don"_s << u"nak_don"_s << u"periodk"_s << u"kvartalk"_s;
            row << 345.61 << 45.62 << 2010 << 4;
        } else {
            fields << u"d_sostav"_s;
            row << QDate(2011, 9, 30);
        }
        fill(kind + u".dbf"_s, fields, {row});
        fill(kind + u"s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
             {{20, 200, 1, QDate(2011, 7, 1), QDate(2011, 8, 31)}, {20, 201, 2, QDate(2011, 9, 1), QDate(2011, 9, 30)}});
        // The dates lie one day inside those of main period 200, 02.07 to 30.08 against 01.07 to
        // 31.08, so a print that took the wrong pair would be caught. Period 201 has no such row
        // and prints as a single line.
        fill(kind + u"l.dbf"_s,
             {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s, u"koef"_s, u"us_tr"_s,
              u"kps"_s, u"its_osn"_s, u"par1"_s, u"par2"_s, u"its_ds"_s, u"v_let"_s, u"vpar1"_s, u"vpar2"_s,
              u"vpar3"_s},
             {{20, 200, 1, QDate(2011, 7, 2), QDate(2011, 8, 30), u"РКС"_s, 1.4, u"27-2"_s, u"2290000а-1"_s,
               u"СЕЗОН"_s, 7, 8, u"ДЕТИ"_s, u"ЛЕТ"_s, 9, 6, 0.75}});
    }

    // The lines every form prints of the employer and the signers.
    const QStringList employerLines = {u"ИНН 5260000001 КПП 526001001 Код по ОКПО 12345678"_s,
                                       u"ДИРЕКТОР СИДОРОВ С.С. М.П."_s, u"ГЛАВБУХ ОРЛОВА О.О."_s,
                                       u"Дата заполнения 05.10.2011"_s};
    // The lines of the form's periods, the preferential row under its main period.
    const QStringList periodLines = {u"1 01.07.2011 31.08.2011"_s,
                                     u"02.07.2011 30.08.2011 РКС 1.4 27-2 2290000а-1 СЕЗОН 7 8 ДЕТИ ЛЕТ 9 6 0.75"_s,
                                     u"2 01.09.2011 30.09.2011"_s};
};

// Expects the correction lines besides the common ones. The code ОТМН is not printed as such but
// as an X before the matching word, and the sums follow the order strah, nakop, str_upl, nak_upl.
TEST_F(FormValuesPrintTest, AnSzv6FormOfTheFirstTypePrintsEveryValueItHolds)
{
    addForm(u"szv6"_s, 1);
    expectLines(foldedLines(print<TfSzv6>(20)),
                employerLines + periodLines
                    + QStringList{u"Тип сведений (отметить знаком \"Х\"): исходная корректирующая X отменяющая"_s,
                                  u"Страховой номер 123-456-789 64"_s, u"Регистрационный номер в ПФР 087-123-004567"_s,
                                  u"Наименование (краткое) ООО РОМАШКА"_s,
                                  u"Категория застрахованного лица (код) ПНЭД"_s,
                                  u"Отчетный период (код) 3 Календарный год 2011"_s,
                                  u"Корректируемый отчетный период (код) 4 Календарный год 2010"_s,
                                  u"Сумма 1234.56 789.01 2345.67 890.12"_s, u"Доначислено 345.61 45.62"_s});
}

// The same data with type 2 gives another layout: person, category, period, code and sums share
// one row, ОТМН appears as the code itself, and the main periods are joined by a dash. The lines
// with preferential rows are not expected here.
TEST_F(FormValuesPrintTest, AnSzv6FormOfTheSecondTypePrintsEveryValueItHolds)
{
    addForm(u"szv6"_s, 2);
    expectLines(foldedLines(print<TfSzv6>(20)),
                employerLines
                    + QStringList{u"Регистрационный номер в ПФР 087-123-004567"_s,
                                  u"1 123-456-789 64 ИВАНОВ ИВАН ПНЭД 3 / 2011 ОТМН 1234.56 789.01 2345.67 890.12"_s,
                                  u"период 1 01.07.2011 - 31.08.2011"_s, u"период 2 01.09.2011 - 30.09.2011"_s});
}

// Shares most lines with the first type of the other kind. Its own is the drawing-up date from
// d_sostav; the corrected period and the additional sums are not expected, as addForm gives this
// kind no such values.
TEST_F(FormValuesPrintTest, AnSpv1FormPrintsEveryValueItHolds)
{
    addForm(u"spv"_s, 1);
    expectLines(foldedLines(print<TfSpv>(20)),
                employerLines + periodLines
                    + QStringList{u"Тип сведений (отметить знаком \"Х\"): исходная корректирующая X отменяющая"_s,
                                  u"Дата составления на 30.09.2011"_s, u"Страховой номер 123-456-789 64"_s,
                                  u"Регистрационный номер в ПФР 087-123-004567"_s,
                                  u"Наименование (краткое) ООО РОМАШКА"_s,
                                  u"Категория застрахованного лица (код) ПНЭД"_s,
                                  u"Отчетный период (код) 3 Календарный год 2011"_s,
                                  u"Сумма 1234.56 789.01 2345.67 890.12"_s});
}

} // namespace
} // namespace vorn::test::form_lists_test

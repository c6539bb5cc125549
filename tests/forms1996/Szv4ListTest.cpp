/*
 * Drives the windows that list a person's СЗВ-4 and СЗВ-3 forms over small tables written for each
 * test, and checks the grid, the message boxes and the tables read back afterwards. One set of
 * typed tests runs for both windows, with a kind struct supplying the table names, years and texts
 * that differ. Controls are reached by name through the harness, and answers to message boxes are
 * queued before the click that raises them. A second fixture with its own data prints single forms
 * and searches the text of the report caught on its way to the preview.
 */
#include "forms1996/Szv3.h"
#include "forms1996/Szv4.h"
#include "persons/Anket_red.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/ui/Overlaps.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::szv4_list_test {
namespace {

using testing::UiHarness;

// The list with a form editor that only notes how it was opened, as a cancelled editor leaves it.
template <class List>
class WithEditor : public List {
public:
    explicit WithEditor(QWidget* parent) : List(parent)
    {
        // List is a template parameter, so the inherited method must be called through this->; an
        // unqualified name would not be looked up in the base.
        this->setFormEditor([this](PersonFormsWindow&, int editMode, qint64 docNumber) {
            opened << u"%1 %2"_s.arg(editMode).arg(docNumber);
        });
    }
    // One entry per opening, the edit mode and then the form number: "0 11" for new form 11, "1 1"
    // for editing form 1.
    QStringList opened;
};

// Traits of the СЗВ-4 list. The typed fixture builds its tables and expected texts from these
// members, so both kinds must offer the same names.
struct Szv4Kind {
    using Window = TfSzv4;
    static inline const QString table = u"szv4"_s;
    static inline const QString counter = u"num_szv4"_s;
    static inline const QString name = u"СЗВ-4"_s;
    // Decides whether SetUp adds a kvartal column to the forms table.
    static constexpr bool quarters = false;
    static constexpr int year = 2003; // Y: the year of most forms; the other forms are of Y + 1
    // The expected items of RzComboBox2, in order; the first one leaves the forms of every year in
    // view.
    static inline const QStringList years = {u"Все"_s, u"2002"_s, u"2003"_s, u"2004"_s, u"2005"_s,
                                             u"2006"_s,  u"2007"_s, u"2008"_s, u"2009"_s};
};

struct Szv3Kind {
    using Window = TfSzv3;
    static inline const QString table = u"szv3"_s;
    // Names the column of num.dbf both when SetUp creates it and when a test reads the used number
    // back.
    static inline const QString counter = u"num_Szv3"_s;
    static inline const QString name = u"СЗВ-3"_s;
    static constexpr bool quarters = true;
    static constexpr int year = 2001;
    static inline const QStringList years = {u"Все"_s, u"2001"_s}; // a row per quarter, each year once
};

// Persons АНДРЕЕВ (1), ИВАНОВ (3) and the dismissed ИВЧЕНКО (4). ИВАНОВ has forms 1 and 2
// (of the second quarter) of the year Y and 10 (marked) of Y + 1; АНДРЕЕВ form 3 of Y + 1; ИВЧЕНКО form 5 of Y. Form 1
// has the main period 12 with one preferential row, form 2 the main period 20 with one,
// form 10 the main periods 100 (two preferential rows) and 101 (one).
template <class Kind>
class Szv4ListTest : public testing::BaseFixture {
protected:
    using Window = WithEditor<typename Kind::Window>;
    static constexpr int Y = Kind::year;

    void SetUp() override
    {
        // Four rows of one year: the СЗВ-3 list has to fold them into the single item 2001.
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s},
                  {{2001, 1, 2}, {2001, 2, 2}, {2001, 3, 2}, {2001, 4, 2}});
        // The three search keys order these persons differently. By name it is АНДРЕЕВ, ИВАНОВ,
        // ИВЧЕНКО; by personnel number 7, 20, 123, which puts ИВЧЕНКО first and ИВАНОВ last; by
        // insurance number ИВЧЕНКО is first again. The search tests rely on this, so changed
        // values need new expectations there.
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"uvol"_s},
                  {{1, 20, u"112-233-445 95"_s, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, false},
                   {3, 123, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, false},
                   {4, 7, u"001-001-001 12"_s, u"ИВЧЕНКО"_s, u"ИГОРЬ"_s, true}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s},
                  {{1, u"МУЖСКОЙ"_s, QDate(1960, 1, 1)}, {3, u"МУЖСКОЙ"_s, QDate(1970, 5, 1)}, {4, QString(), QDate()}});
        QStringList fields = {u"num_doc"_s, u"num"_s,     u"period"_s, u"tip_sved"_s, u"kateg"_s,
                              u"check"_s,   u"tip_szv"_s, u"dohod"_s,  u"strah"_s};
        // Form 10 stands before 3 and 5, and reading the whole table back gives this stored order:
        // 1, 2, 10, 3, 5. Form 10 is the one form marked from the start.
        QList<QVariantList> forms = {{1, 3, Y, u"ИСХД"_s, u"НР"_s, false, 1, 1000.0, 140.0},
                                     {2, 3, Y, u"КОРР"_s, u"НР"_s, false, 1, 2000.0, 280.0},
                                     {10, 3, Y + 1, u"ИСХД"_s, u"НР"_s, true, 1, 30000.5, 4200.07},
                                     {3, 1, Y + 1, u"ИСХД"_s, u"НР"_s, false, 2, 500.0, 70.0},
                                     {5, 4, Y, u"ИСХД"_s, u"НР"_s, false, 2, 100.0, 14.0}};
        // The extra column goes last in the field list and last in each row, so names and values
        // stay aligned. Index 1 is form 2, the one form of the second quarter.
        if (Kind::quarters) {
            fields << u"kvartal"_s;
            for (int i = 0; i < forms.size(); ++i)
                forms[i] << (i == 1 ? 2 : 1);
        }
        base.fill(Kind::table + u".dbf"_s, fields, forms);
        // The main periods, tied to a form by num_doc. Rows of different forms are interleaved, so
        // a deletion that took neighbouring rows instead of matching ones would show up.
        base.fill(Kind::table + u"s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
                  {{10, 100, 1}, {1, 12, 1}, {10, 101, 2}, {2, 20, 1}});
        // The preferential rows, tied to a form by num_doc and to its main period by num_doc2;
        // period 100 has two, numbered by n_zap.
        base.fill(Kind::table + u"l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
                  {{10, 100, 1}, {1, 12, 1}, {10, 100, 2}, {2, 20, 1}, {10, 101, 1}});
        // The counter starts at the highest form number in use, so the first new form has to be
        // 11.
        base.fill(u"num.dbf"_s, {u"num"_s, Kind::counter}, {{4, 10}});
    }

    QStringList rows(const QString& suffix, const QStringList& fields) const
    {
        // The suffix picks the table of the kind: ".dbf" the forms, "s.dbf" the main periods,
        // "l.dbf" the preferential rows. Each row comes back as one string with its fields parted
        // by a blank, such as "1 true".
        return tableRows(base.databasePath(), Kind::table + suffix, fields);
    }
    void answer(std::initializer_list<int> results)
    {
        // Results are used up in the order given, one per box. A command that asks and then
        // reports needs two, and one call may also cover several clicks.
        for (const int result : results)
            ui.boxes().push(result);
    }
    // An offset of 1 gives the year of the other forms: 2004 for СЗВ-4 and 2002 for СЗВ-3.
    static QString year(int offset = 0) { return QString::number(Y + offset); }

    // The number and year of each form the grid shows.
    static QStringList shownForms(const PersonFormsWindow* list)
    {
        // Years come from the second grid column and numbers from the dataset behind the grid, and
        // the two are joined by position, giving "1/2003" for form 1 of СЗВ-4.
        QStringList shown;
        for (const QStringList& row : UiHarness::gridRows(*list->DBGridEh2))
            shown << row.value(1);
        Dataset& forms = *list->formsTable;
        QStringList numbers;
        // The walk below leaves the cursor past the last row, so the place is kept first. An empty
        // dataset has no row to mark, and 0 stands for that.
        const Dataset::Bookmark here = forms.isEmpty() ? 0 : forms.bookmark();
        for (forms.first(); !forms.eof(); forms.next())
            numbers << forms.asString(u"num_doc"_s);
        // Without this a test that looks at the forms would change which form the next button acts
        // on.
        if (here != 0)
            forms.gotoBookmark(here);
        // If the dataset has fewer rows than the grid, value() gives an empty number and the entry
        // becomes "/2003", which fails the comparison. Surplus dataset rows are not noticed here.
        for (qsizetype i = 0; i < shown.size(); ++i)
            shown[i] = numbers.value(i) + u'/' + shown[i];
        return shown;
    }
    Window* openOn(const QString& family)
    {
        auto* list = ui.open<Window>();
        UiHarness::setText(list, u"RzEdit1"_s, family);
        // EXPECT, because a gtest ASSERT returns without a value and would not compile in a
        // function that returns a pointer.
        EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), family);
        return list;
    }
};

using Kinds = ::testing::Types<Szv4Kind, Szv3Kind>;
// Every TYPED_TEST below is built once for each kind, with TypeParam standing for the kind struct.
TYPED_TEST_SUITE(Szv4ListTest, Kinds);

TYPED_TEST(Szv4ListTest, ShowsThePersonsFormsOfEveryYearOrOfOneAndCountsThePersonsShown)
{
    // The fixture type depends on TypeParam, so its members need this->, and the word template
    // keeps the following < from being read as a comparison.
    auto* list = this->ui.template open<typename TestFixture::Window>();
    QStringList years;
    for (int i = 0; i < list->RzComboBox2->count(); ++i)
        years << list->RzComboBox2->itemText(i);
    EXPECT_EQ(years, TypeParam::years);
    EXPECT_EQ(this->shownForms(list), QStringList{u"3/"_s + this->year(1)}) << "АНДРЕЕВ first";

    UiHarness::setText(list, u"RzEdit1"_s, u"ИВАНОВ"_s);
    EXPECT_EQ(this->shownForms(list),
              (QStringList{u"1/"_s + this->year(), u"2/"_s + this->year(), u"10/"_s + this->year(1)}));
    // The year filter stays in force when the person changes. АНДРЕЕВ has one form, of Y + 1, so
    // the grid is empty for him below.
    UiHarness::setText(list, u"RzComboBox2"_s, this->year());
    EXPECT_EQ(this->shownForms(list), (QStringList{u"1/"_s + this->year(), u"2/"_s + this->year()}))
        << "every kind of information of the year";
    UiHarness::setText(list, u"RzEdit1"_s, u"АНДРЕЕВ"_s);
    EXPECT_TRUE(this->shownForms(list).isEmpty());

    // The person filters: the cursor moves, the forms follow, the count takes what is shown.
    const QString count = u"Количество анкетных\rданных: %1 шт."_s;
    // ИВЧЕНКО is the one dismissed person, and his form 5 is of Y, so it passes the year filter
    // that is still set.
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать уволенных"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ИВЧЕНКО"_s);
    EXPECT_EQ(this->shownForms(list), QStringList{u"5/"_s + this->year()});
    // One answer for each of the three count boxes. The counts follow the uvol flags: one
    // dismissed, two working, three together.
    this->answer({box::accept, box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), count.arg(1));
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать работающих"_s);
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), count.arg(2));
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать всех"_s);
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), count.arg(3));
    list->leave();
}

TYPED_TEST(Szv4ListTest, SearchesByEachKindWithItsKeysAndEnterOpensTheCurrentForm)
{
    auto* list = this->ui.template open<typename TestFixture::Window>();
    // An empty list means that no radio button of the search group has its indicator cut off.
    EXPECT_EQ(testing::clippedIndicators(list->RzRadioGroup1->button(0)->parentWidget()), QStringList{});
    LineEdit* search = list->RzEdit1;
    // Typed in small letters and expected in capitals. Two names begin with ИВ, and ИВАНОВ comes
    // before ИВЧЕНКО.
    UiHarness::type(search, u"ив"_s);
    EXPECT_EQ(search->text(), u"ИВ"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ИВАНОВ"_s) << "the first name at or after the text";
    EXPECT_EQ(this->shownForms(list).size(), 3);
    UiHarness::type(search, QString(40, u'Я'));
    EXPECT_EQ(search->text().size(), 40);

    // Enter opens the current form of the person found, and nothing for a person without one.
    UiHarness::setText(list, u"RzEdit1"_s, u"ИВАНОВ"_s);
    UiHarness::key(search, Qt::Key_Return);
    EXPECT_EQ(list->opened, QStringList{u"1 1"_s});
    // With the year set to Y, form 3 of АНДРЕЕВ is filtered out. Enter then has no current form,
    // and the list of openings must stay as it was.
    UiHarness::setText(list, u"RzComboBox2"_s, this->year());
    UiHarness::setText(list, u"RzEdit1"_s, u"АНДРЕЕВ"_s);
    UiHarness::key(search, Qt::Key_Return);
    EXPECT_EQ(list->opened, QStringList{u"1 1"_s});
    UiHarness::setText(list, u"RzEdit1"_s, QString());
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"АНДРЕЕВ"_s) << "an empty text finds the first person";

    // Changing the kind of search has to change the label and empty the field, since a name is no
    // use as a number.
    list->RzRadioGroup1->button(2)->click();
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по табельному:"_s);
    EXPECT_TRUE(search->text().isEmpty());
    // Dropping the letter and the dash leaves exactly nine digits, 120456789.
    UiHarness::type(search, u"1a2-0456789"_s);
    EXPECT_EQ(search->text(), u"120456789"_s) << "digits only, nine at most";
    // The numbers are compared as numbers: 20 is the first at or after 8. Compared as text, "8"
    // would come after all three and find nobody.
    UiHarness::setText(list, u"RzEdit1"_s, u"8"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"АНДРЕЕВ"_s) << "personnel number 20 is the nearest to 8";
    UiHarness::setText(list, u"RzEdit1"_s, u"7"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ИВЧЕНКО"_s);
    EXPECT_EQ(this->shownForms(list), QStringList{u"5/"_s + this->year()});

    list->RzRadioGroup1->button(0)->click();
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по страховому:"_s);
    // Without the x the text has 16 characters, "123-456 789 6412", and the last two are cut to
    // leave 14.
    UiHarness::type(search, u"123-4x56 789 6412"_s);
    EXPECT_EQ(search->text(), u"123-456 789 64"_s) << "digits, blanks and dashes, fourteen at most";
    // The beginning of a number is enough: 112 leads to 112-233-445 95, past the lower 001-001-001
    // 12.
    UiHarness::setText(list, u"RzEdit1"_s, u"112"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"АНДРЕЕВ"_s);
    list->leave();
}

TYPED_TEST(Szv4ListTest, ANewFormUsesItsNumberUpEvenWhenTheEditorIsCancelled)
{
    auto* list = this->openOn(u"ИВАНОВ"_s);
    // The number is taken and written to num.dbf at the click, before the editor has saved
    // anything. The recording editor creates no form, yet the counter goes from 10 to 11, and the
    // next new form gets 12.
    UiHarness::click(list, u"RzBitBtn2"_s);
    EXPECT_EQ(tableRows(this->base.databasePath(), u"num.dbf"_s, {TypeParam::counter}), QStringList{u"11"_s});
    UiHarness::click(list, u"RzBitBtn2"_s);
    // Editing passes the number of the current form, 1, and leaves the counter at 12.
    UiHarness::click(list, u"RzBitBtn3"_s);
    EXPECT_EQ(list->opened, (QStringList{u"0 11"_s, u"0 12"_s, u"1 1"_s}));
    EXPECT_EQ(tableRows(this->base.databasePath(), u"num.dbf"_s, {TypeParam::counter}), QStringList{u"12"_s});
    list->leave();
    this->ui.settle();

    // The list itself opens its form editor.
    auto* plain = this->ui.template open<typename TypeParam::Window>();
    // This window is the kind's own class, without the recorder, so the test has not set an editor
    // on it.
    EXPECT_TRUE(UiHarness::control(plain, u"RzBitBtn2"_s)->isEnabled());
    EXPECT_TRUE(UiHarness::control(plain, u"RzBitBtn3"_s)->isEnabled());
    plain->leave();
}

TYPED_TEST(Szv4ListTest, MarksTheFormsOfTheYearOfEveryPersonAndClearsEveryYear)
{
    auto* list = this->openOn(u"ИВАНОВ"_s);
    UiHarness::setText(list, u"RzComboBox2"_s, this->year());
    list->formsTable->next();
    ASSERT_EQ(list->formsTable->asInteger(u"num_doc"_s), 2);
    // One box reports the marking and the other the clearing further down.
    this->answer({box::accept, box::accept});
    // The year filter limits the marking but the person does not: forms 1, 2 and 5 of Y become
    // marked, form 5 being of another, dismissed person. Form 10 was marked already, and form 3 of
    // Y + 1 stays unmarked.
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_EQ(this->rows(u".dbf"_s, {u"num_doc"_s, u"check"_s}),
              (QStringList{u"1 true"_s, u"2 true"_s, u"10 true"_s, u"3 false"_s, u"5 true"_s}))
        << "the forms of the year of every person";
    EXPECT_EQ(this->ui.boxes().lastText(), u"Все документы %1 помечены."_s.arg(TypeParam::name));
    EXPECT_EQ(list->formsTable->asInteger(u"num_doc"_s), 2) << "back on the form it stood on";
    EXPECT_EQ(this->shownForms(list).size(), 2) << "ranged again";

    // Clearing ignores the year filter, which is still Y: form 10 of Y + 1 loses its mark too.
    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_EQ(this->rows(u".dbf"_s, {u"check"_s}), QStringList(5, u"false"_s));
    EXPECT_EQ(this->ui.boxes().lastText(), u"Все документы %1 размечены."_s.arg(TypeParam::name));
    list->leave();
}

TYPED_TEST(Szv4ListTest, DeletesAFormWithItsPeriodsAndTheMarkedFormsOfEveryPerson)
{
    auto* list = this->openOn(u"ИВАНОВ"_s);
    ASSERT_EQ(list->formsTable->asInteger(u"num_doc"_s), 1);
    // Declined first, so the test sees the question, with the year of the current form in it, and
    // finds all five forms still there.
    this->answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(this->ui.boxes().lastText(),
              u"Вы действительно хотите\rудалить индивидуальные сведения\rза %1 год?"_s.arg(this->year()));
    EXPECT_EQ(this->rows(u".dbf"_s, {u"num_doc"_s}).size(), 5) << "\"Отменить\" deletes nothing";

    // Form 2 is of the same person and year: its periods stay.
    this->answer({box::accept});
    // A single answer is queued, since deleting one form asks without reporting afterwards.
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(this->shownForms(list), (QStringList{u"2/"_s + this->year(), u"10/"_s + this->year(1)}));
    // Period 12 went with form 1, and the rest keep their stored order.
    EXPECT_EQ(this->rows(u"s.dbf"_s, {u"num_doc2"_s}), (QStringList{u"100"_s, u"101"_s, u"20"_s}));
    EXPECT_EQ(this->rows(u"l.dbf"_s, {u"num_doc2"_s}), (QStringList{u"100"_s, u"100"_s, u"20"_s, u"101"_s}));
    EXPECT_FALSE(list->RzPanel2->isVisible());

    const QString question = u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                             u"Вы действительно хотите удалить\rпомеченные индивидуальные сведения?"_s;
    // Form 10 of ИВАНОВ is marked; a mark clicked on АНДРЕЕВ's form is posted first.
    UiHarness::setText(list, u"RzEdit1"_s, u"АНДРЕЕВ"_s);
    DatasetTableModel* model = list->DBGridEh2->datasetModel();
    ASSERT_EQ(this->shownForms(list), QStringList{u"3/"_s + this->year(1)});
    // The mark is set through the grid's model, as a click on the check box would do it, and not
    // written to the table directly.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Empties the record of boxes, so that texts() further down holds just the two questions and
    // the report.
    this->ui.boxes().forgetShown();
    this->answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->rows(u".dbf"_s, {u"num_doc"_s}).size(), 4);
    // The first answer is for the question, the second for the report. Forms 10 and 3 go, though
    // they belong to different persons, which makes the count 2.
    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->ui.boxes().texts(),
              (QStringList{question, question, u"Помеченные %1 удалены\rв количестве: 2 формы."_s.arg(TypeParam::name)}));
    EXPECT_EQ(this->rows(u".dbf"_s, {u"num_doc"_s}), (QStringList{u"2"_s, u"5"_s}));
    EXPECT_EQ(this->rows(u"s.dbf"_s, {u"num_doc2"_s}), QStringList{u"20"_s});
    EXPECT_EQ(this->rows(u"l.dbf"_s, {u"num_doc2"_s}), QStringList{u"20"_s});
    // With no marks left the command still asks and reports. The noun changes with the count, so 0
    // takes another ending than 2.
    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(this->ui.boxes().lastText(), u"Помеченные %1 удалены\rв количестве: 0 форм."_s.arg(TypeParam::name));
    EXPECT_TRUE(this->shownForms(list).isEmpty());
    list->leave();
}

TYPED_TEST(Szv4ListTest, AddsEditsAndDeletesPersonsWithAllTheirForms)
{
    auto* list = this->openOn(u"ИВАНОВ"_s);
    // Both buttons open the same personal data editor: mode 0 adds a person, mode 1 edits the
    // current one.
    for (const auto& [button, mode] : {std::pair{u"RzBitBtn5"_s, 0}, {u"RzBitBtn6"_s, 1}}) {
        UiHarness::click(list, button);
        auto* editor = openWindow<TfAnket_red>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parentWidget(), list);
        EXPECT_EQ(editor->EditMode, mode);
        // Queued before exit(), which may ask about unsaved data; the editor has to be gone before
        // the next round looks for its own.
        this->answer({box::discard});
        editor->exit();
    }

    this->answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn8"_s);
    UiHarness::settle();
    // The cursor lands on the person who followed ИВАНОВ by name, and the forms grid follows it.
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"ИВЧЕНКО"_s);
    EXPECT_EQ(this->shownForms(list), QStringList{u"5/"_s + this->year()});
    EXPECT_EQ(this->rows(u".dbf"_s, {u"num_doc"_s}), (QStringList{u"3"_s, u"5"_s}));
    // Forms 1, 2 and 10 held every period and preferential row in the data, so both tables end up
    // empty.
    EXPECT_TRUE(this->rows(u"s.dbf"_s, {u"num_doc"_s}).isEmpty());
    EXPECT_TRUE(this->rows(u"l.dbf"_s, {u"num_doc"_s}).isEmpty());
    list->leave();
}

// ИВАНОВ with SZV-4 form 7 of the first type (a main period with its position and two
// preferential rows) and form 8 of the second, and SZV-3 form 9 with a main period.
class Szv4PrintTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // The real templates are copied into the report folder of the test database. QFile::copy
        // refuses to overwrite, and a failed copy ends the setup, so the test body is not run.
        for (const QString& name : {u"szv-4-1.fr3"_s, u"szv-4-2.fr3"_s, u"szv-3.fr3"_s})
            ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/"_s + name),
                                    QDir(base.reportPath()).filePath(name)))
                << name.toStdString();
        const std::pair<QString, QString> rekviz[] = {
            {u"Reg_num"_s, u"087-123-004567"_s}, {u"NameK"_s, u"ООО РОМАШКА"_s},   {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
            {u"Ruk1_fio"_s, u"СИДОРОВ С.С."_s},  {u"Ruk1_2_dol"_s, u"БУХГАЛТЕР"_s}, {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s},
            {u"INN"_s, u"7701234567"_s},         {u"KPP"_s, u"770101001"_s}};
        for (const auto& [key, value] : rekviz)
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{3, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{3}});
        // The column tip_szv picks the printed template: form 7 has 1 and form 8 has 2.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"kateg"_s, u"doptarif"_s, u"tip_szv"_s,
                   u"dohod"_s, u"strah"_s, u"nakop"_s, u"dop"_s, u"d_zapol"_s},
                  {{7, 3, 2005, u"ИСХД"_s, u"НР"_s, u"ЛЕТ"_s, 1, 120000.0, 16800.5, 7200.25, 4800.0,
                    QDate(2006, 2, 10)},
                   {8, 3, 2006, u"ИСХД"_s, u"НР"_s, QString(), 2, 90000.0, 9000.0, 5400.0, 0.0, QDate(2007, 1, 20)}});
        // One column layout serves the main and the preferential rows of both forms; num_doc2
        // joins a preferential row to its main period.
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s,
                                    u"ter_us"_s,  u"koef"_s,     u"us_tr"_s, u"kps"_s,   u"dolgn"_s};
        base.fill(u"szv4s.dbf"_s, period,
                  {{7, 70, 1, QDate(2005, 1, 1), QDate(2005, 12, 31), u"РКС"_s, 1.5, u"ЗП12А"_s, u"2010100а-1753а"_s,
                    u"ГОРНОРАБОЧИЙ"_s},
                   {8, 80, 1, QDate(2006, 3, 1), QDate(2006, 11, 30), QString(), 0.0, QString(), QString(),
                    u"СЛЕСАРЬ"_s}});
        // The second row has no position on purpose: the print test counts the position lines and
        // expects none for it.
        base.fill(u"szv4l.dbf"_s, period,
                  {{7, 70, 1, QDate(2005, 2, 1), QDate(2005, 3, 31), u"МКС"_s, 1.2, u"ЗП81"_s, QString(),
                    u"МАСТЕР"_s},
                   {7, 70, 2, QDate(2005, 6, 1), QDate(2005, 6, 30), QString(), 0.0, u"ЗП82"_s, QString(),
                    QString()}});
        base.fill(u"szv3.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s,
                   u"strah"_s, u"sum_02"_s, u"sum"_s, u"d_zapol"_s},
                  {{9, 3, 2001, 4, u"КОРР"_s, u"НР"_s, 5000.0, 1400.0, 5000.0, 5000.0, QDate(2002, 1, 15)}});
        base.fill(u"szv3s.dbf"_s, period,
                  {{9, 90, 1, QDate(2001, 10, 1), QDate(2001, 12, 31), QString(), 0.0, QString(), QString(),
                    u"ТОКАРЬ"_s}});
    }

    // Prints the form `form` of the list and gives the text of the preview, or with `asPdf` the
    // text of the previewed report written as a PDF file.
    template <class W>
    QString print(qint64 form, bool asPdf = false)
    {
        QStringList texts;
        // The interceptor receives the report in place of the preview window. It holds references
        // to locals of this method, so it must be removed before the method returns.
        setPreviewInterceptor([&](const Report& report) { texts << (asPdf ? pdfOf(report) : report.pageTexts().join(u'\n')); });
        auto* list = ui.open<W>();
        // Stops on the wanted form or past the last row; the check after the loop tells a missing
        // form from a printing fault.
        while (!list->formsTable->eof() && list->formsTable->asInteger(u"num_doc"_s) != form)
            list->formsTable->next();
        EXPECT_FALSE(list->formsTable->eof());
        UiHarness::click(list, u"RzBitBtn7"_s);
        setPreviewInterceptor({});
        list->leave();
        UiHarness::settle();
        // Exactly one report per click. When none came, the text of the last box is the best hint
        // at the reason.
        EXPECT_EQ(texts.size(), 1) << ui.boxes().lastText().toStdString();
        // Gives an empty string when nothing was caught, so the caller's checks fail instead of
        // the test crashing.
        return texts.value(0);
    }

    static QString pdfOf(const Report& report)
    {
        // The folder is deleted with this object on return, so the text has to be read from the
        // PDF before that.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(u"form.pdf"_s);
        QString error;
        EXPECT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
        return pdfText(pdf);
    }
};

TEST_F(Szv4PrintTest, AFormOfTheFirstTypePrintsItsPeriodsPreferentialRowsAndPositions)
{
    // Reading a PDF needs an outside tool, so the test is skipped and not failed where the tool is
    // absent.
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    QString printed = print<TfSzv4>(7, true);
    // The values also fix the formats: 16800.5 prints as 16800.50, dates as day.month.year, and
    // the territory with its coefficient as "РКС 1.5".
    for (const QString& value :
         {u"Форма СЗВ-4-1"_s, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАНОВИЧ"_s, u"087-123-004567"_s, u"ООО РОМАШКА"_s,
          u"2005"_s, u"ЛЕТ"_s, u"120000.00"_s, u"16800.50"_s, u"7200.25"_s, u"4800.00"_s, u"10.02.2006"_s,
          u"01.01.2005"_s, u"31.12.2005"_s, u"РКС 1.5"_s, u"ЗП12А"_s, u"2010100а-1753а"_s, u"01.02.2005"_s,
          u"МКС 1.2"_s, u"ЗП81"_s, u"30.06.2005"_s, u"ЗП82"_s, u"ДИРЕКТОР"_s, u"СИДОРОВ С.С."_s, u"БУХГАЛТЕР"_s,
          u"ПЕТРОВА П.П."_s, u"Профессия, должность: ГОРНОРАБОЧИЙ"_s, u"Профессия, должность: МАСТЕР"_s})
        EXPECT_TRUE(printed.contains(value)) << value.toStdString();
    EXPECT_FALSE(printed.contains(u"СЛЕСАРЬ"_s)) << "a period of another form";
    // Form 7 has three rows, one main and two preferential, and two of them carry a position.
    EXPECT_EQ(printed.count(u"Профессия, должность:"_s), 2) << "no position line for a row without a position";

    // Position lines print while the setting is not written. Turning it off must remove the lines
    // and keep the rows themselves, hence the check for ЗП81.
    ASSERT_TRUE(base.programIni().writeBool(u"Memory"_s, u"Szv_dolgn"_s, false));
    printed = print<TfSzv4>(7, true);
    EXPECT_TRUE(printed.contains(u"ЗП81"_s));
    EXPECT_FALSE(printed.contains(u"ГОРНОРАБОЧИЙ"_s)) << "memo59 stays as the template has it";
    EXPECT_FALSE(printed.contains(u"Профессия, должность:"_s));
}

TEST_F(Szv4PrintTest, AFormOfAnotherTypeAndAnSzv3FormPrintThroughTheirOwnTemplates)
{
    // Takes the page text straight from the report, so this test runs without the PDF tool.
    const QString second = print<TfSzv4>(8);
    for (const QString& value : {u"Форма СЗВ-4-2"_s, u"123-456-789 64"_s, u"2006"_s, u"90000.00"_s, u"9000.00"_s,
                                 u"01.03.2006"_s, u"ДИРЕКТОР"_s, u"ПЕТРОВА П.П."_s})
        EXPECT_TRUE(second.contains(value)) << value.toStdString();
    // The period of form 8 does hold this position in the table, so its absence comes from the
    // printing and not from the data.
    EXPECT_FALSE(second.contains(u"СЛЕСАРЬ"_s)) << "no position lines on SZV-4-2";

    // Unlike СЗВ-4-2, the СЗВ-3 form does print the position of its period.
    const QString szv3 = print<TfSzv3>(9);
    for (const QString& value : {u"Форма СЗВ-3"_s, u"ИВАНОВ"_s, u"7701234567"_s, u"770101001"_s, u"5000.00"_s,
                                 u"1400.00"_s, u"01.10.2001"_s, u"ПЕТРОВА П.П."_s, u"15.01.2002"_s,
                                 u"Профессия, должность: ТОКАРЬ"_s})
        EXPECT_TRUE(szv3.contains(value)) << value.toStdString();
}

} // namespace
} // namespace vorn::test::szv4_list_test

/*
 * Drives the SZV-4 form editor through its widgets and then reads the DBF tables back, so a test
 * checks both what the user sees and what is stored. The base fixture pins today's date, seeds the
 * tables and opens the list; a test opens the editor from that list, works it by clicks and typed
 * text, and leaves or saves it. Answers to message boxes are queued before the action that raises
 * them, and rows needed by the list go in before it opens. Accepted periods reach the tables while
 * the editor is still open, so leaving unsaved has to undo them, and many tests compare the tables
 * before and after. Two derived fixtures add rows through a hook in the set-up.
 */
#include "forms1996/ServicePeriods1996.h"
#include "forms1996/Szv4.h"
#include "forms1996/Szv4_red.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfSteps.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/Dates.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Kps.h"
#include "refbooks/Ras_per.h"
#include "refbooks/Us_tr.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/ui/Overlaps.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::test::szv4_editor_test {
namespace {

using testing::UiHarness;

// ИВАНОВ (3, a man born 1960) with his initial form 1 of 2004 (main period 7 with the
// working-conditions code 27-1 and an extra row) and his corrective form 2 of 2003; today is
// 10 February 2005 and the employer's main category is НР.
class Szv4EditorTest : public testing::BaseFixture {
protected:
    // The order counts: the date is pinned and the base filled before the list opens, so the list
    // starts with the seeded rows and the later editors take their proposals from the pinned day.
    void SetUp() override
    {
        setTodayForTests(QDate(2005, 2, 10));
        // A new form takes its category from this setting; without it the category box would not
        // open on НР, which the calculations and saves below rely on.
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Osn_kat_pl"_s, u"НР"_s));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{3, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        // Sex and birth date matter to the contributions: for a man born in 1960 the tests expect
        // an insurance part and an accumulative part of 0 for 2005.
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s}, {{3, u"МУЖСКОЙ"_s, QDate(1960, 3, 1)}});
        // Neither row names tip_szv or tip_stag. A later test needs form 2 stored without them, to
        // show that leaving the editor does not fill them in.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s, u"dohod"_s,
                   u"strah"_s, u"nakop"_s, u"netr_mes"_s, u"podr_str"_s, u"d_zapol"_s},
                  {{1, 3, 2004, u"ИСХД"_s, QString(), u"НР"_s, 5000.0, 500.0, 200.0, 2, 0.0, QDate(2005, 1, 10)},
                   {2, 3, 2003, u"ИСХД"_s, u"КОРР"_s, u"НР"_s, 0.0, 0.0, 0.0, 0, 0.4, QDate(2004, 1, 10)}});
        // Both period tables take these columns. In szv4s num_doc2 is the main period's own id; in
        // szv4l it is the id of the main period that the extra row belongs to.
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s,
                                    u"d_end"_s,   u"ter_us"_s,   u"koef"_s,  u"us_tr"_s};
        // Ids run across forms, not within one: form 1 has id 7 and form 2 has id 3, so the next
        // main period gets 8 whatever form it is added to.
        base.fill(u"szv4s.dbf"_s, period,
                  {{1, 7, 1, QDate(2004, 1, 1), QDate(2004, 12, 31), QString(), 0.0, u"27-1"_s},
                   {2, 3, 1, QDate(2003, 1, 1), QDate(2003, 12, 31), QString(), 1.5, QString()}});
        // Shares id 7 with form 1's main period, so dropping that period has to take this row too.
        base.fill(u"szv4l.dbf"_s, period,
                  {{1, 7, 1, QDate(2004, 1, 1), QDate(2004, 12, 31), u"МКС"_s, 1.2, QString()}});
        // The last form number used. A new form becomes 6, although the largest num_doc in szv4 is
        // 2.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv4"_s}, {{3, 5}});
        // Runs after the common rows and before the list opens, so what a derived fixture adds is
        // there from the list's start. By the time SetUp runs the derived object is complete, so
        // its override is the one called.
        fillMore();
        list = ui.open<TfSzv4>();
    }
    // The pinned day is set through a free function and not held by the fixture, so it is handed
    // back here with an empty date.
    void TearDown() override { setTodayForTests({}); }
    // More rows of the base before the list opens.
    virtual void fillMore() {}

    // Results are taken in the order pushed, so when one action raises two boxes the first value
    // answers the first box. Push them before the click or the text that raises the box.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // Returns null with a recorded failure when no editor opened; ASSERT cannot be used in a
    // function that returns a value, so callers check the pointer themselves before they use it.
    TfSzv4_red* add()
    {
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* editor = openWindow<TfSzv4_red>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // Opens a stored form by its number. The year filter is set to "Все" first, because a form of
    // a year the list does not show could not be found. As with add(), the caller has to check for
    // null.
    TfSzv4_red* edit(qint64 form)
    {
        UiHarness::setText(list, u"RzComboBox2"_s, u"Все"_s);
        // This is the list's own dataset, so moving its cursor chooses the form that the edit
        // button opens.
        Dataset& forms = *list->Dbf_Szv4;
        // The loop has no step of its own: the condition is tested before next(), which leaves the
        // cursor on the matching row, or at the end when there is none.
        for (forms.first(); !forms.eof() && forms.asInteger(u"num_doc"_s) != form;)
            forms.next();
        EXPECT_FALSE(forms.eof()) << "form " << form;
        UiHarness::click(list, u"RzBitBtn3"_s);
        auto* editor = openWindow<TfSzv4_red>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Reads the tables by the base's path and not through the editor's datasets, so it shows what
    // has been written. A row comes back as one string with its fields joined by spaces; an empty
    // field leaves two spaces together, as in "2 2  0".
    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }

    static double value(const TfSzv4_red* ed, const QString& box)
    {
        return UiHarness::control<NumberEdit>(ed, box)->value();
    }
    // In Qt a widget also counts as disabled when its parent is, so this tells whether the user
    // can reach the field, not whether the field itself was switched off.
    static bool enabled(const TfSzv4_red* ed, const QString& name) { return UiHarness::control(ed, name)->isEnabled(); }

    // Opens the main or extra panel, fills the fields given and accepts it.
    static void enterPeriod(TfSzv4_red* ed, const QString& addButton, const QList<std::pair<QString, QString>>& fields)
    {
        // The button decides the kind of period: RzBitBtn3 opens the panel for a main period,
        // RzBitBtn6 for an extra row of the current main one.
        UiHarness::click(ed, addButton);
        // Fields are typed in the order given. An empty list accepts the panel with the dates it
        // proposes.
        for (const auto& [name, text] : fields)
            UiHarness::setText(ed, name, text);
        UiHarness::click(ed, u"RzBitBtn9"_s);
    }

    // Picks the working conditions `code` from their book for the open main period.
    void pickConditions(TfSzv4_red* ed, const QString& code)
    {
        // The book opens over the editor, and the row under its cursor when RzBitBtn7 is clicked
        // is the one taken. A failed ASSERT here ends this helper and not the test, so callers
        // check the result in the editor.
        UiHarness::click(ed, u"RzRapidFireButton3"_s);
        auto* conditions = openWindow<TfUs_tr>();
        ASSERT_NE(conditions, nullptr);
        Dataset& conditionRows = *conditions->DBGridEh1->dataset();
        for (conditionRows.first(); !conditionRows.eof() && conditionRows.asString(u"kod_pfr"_s) != code;)
            conditionRows.next();
        UiHarness::click(conditions, u"RzBitBtn7"_s);
    }

    // Set at the end of SetUp. Tests also reach the list's person and form datasets through it to
    // choose what the next editor opens on.
    TfSzv4* list = nullptr;
};

TEST_F(Szv4EditorTest, ANewFormInFebruaryProposesThePreviousYearAndThePickersFillTheHeader)
{
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    // One past the 5 kept in num.dbf.
    EXPECT_EQ(ed->DocNumber, 6);
    EXPECT_EQ(ed->Sotr->text(), u"Сотрудник: ИВАНОВ ИВАН ИВАНОВИЧ 123-456-789 64"_s);
    EXPECT_EQ(ed->Combo_ras_per->currentText(), u"2004"_s);
    EXPECT_EQ(ed->Combo_kat_pl->currentText(), u"НР"_s);
    EXPECT_EQ(ed->Combo_doptarif->currentText(), QString());
    EXPECT_EQ(ed->RzComboBox3->code(), u"ИСХД"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh1"_s), u"10.02.2005"_s);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit5"_s)) << "no additional tariff";
    // isVisibleTo asks about visibility up to the editor, so the answer does not depend on whether
    // the editor window itself is on the screen.
    EXPECT_FALSE(UiHarness::control(ed, u"RzSpinEdit1"_s)->isVisibleTo(ed)) << "no coefficient on SZV-4";

    UiHarness::click(ed, u"RzRapidFireButton19"_s);
    auto* years = openWindow<TfRas_per>();
    ASSERT_NE(years, nullptr);
    // The year book opens with its selector preset to the third entry and locked, so the choice
    // stays within the rows that entry shows.
    EXPECT_EQ(years->RzComboBox1->currentIndex(), 2);
    EXPECT_FALSE(years->RzComboBox1->isEnabled());
    Dataset& yearRows = *years->DBGridEh1->dataset();
    // Moves off the first row so that the result has to follow the cursor. The year is read from
    // the row before the click, which keeps the test free of what the book happens to contain.
    yearRows.first();
    yearRows.next();
    const QString pickedYear = QString::number(yearRows.asInteger(u"year"_s));
    UiHarness::click(years, u"RzBitBtn7"_s);
    EXPECT_EQ(ed->Combo_ras_per->currentText(), pickedYear);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"2005"_s);

    UiHarness::click(ed, u"RzRapidFireButton17"_s);
    auto* tariffs = openWindow<TfKat_pl>();
    ASSERT_NE(tariffs, nullptr);
    // One book window serves two pickers: PickDopTarif is 1 when it is opened for an additional
    // tariff and 0, further down, for a category.
    EXPECT_EQ(tariffs->PickDopTarif, 1);
    EXPECT_FALSE(tariffs->RzComboBox1->isEnabled());
    // Read before the click, because the click picks the row and ends the use of this window.
    const QString tariff = UiHarness::gridRow(*tariffs->DBGridEh1, 0).value(0);
    UiHarness::click(tariffs, u"RzBitBtn9"_s);
    EXPECT_EQ(ed->Combo_doptarif->currentText(), tariff);
    EXPECT_TRUE(enabled(ed, u"RzSpinEdit5"_s)) << "the picker fires the tariff's rule";
    // Takes the tariff back; the box for its sum has to follow and be disabled again, as it was on
    // the new form.
    UiHarness::click(ed, u"RzRapidFireButton18"_s);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit5"_s));

    // Empties the category first. It was НР already, so without this step the later check could
    // pass without the picker having done anything.
    UiHarness::click(ed, u"RzRapidFireButton16"_s);
    EXPECT_TRUE(ed->Combo_kat_pl->currentText().isEmpty());
    UiHarness::click(ed, u"RzRapidFireButton15"_s);
    auto* categories = openWindow<TfKat_pl>();
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->PickDopTarif, 0);
    EXPECT_EQ(categories->RzComboBox1->currentIndex(), 2);
    Dataset& categoryRows = *categories->DBGridEh1->dataset();
    for (categoryRows.first(); !categoryRows.eof() && categoryRows.asString(u"kod_kat"_s) != u"НР"_s;)
        categoryRows.next();
    UiHarness::click(categories, u"RzBitBtn9"_s);
    EXPECT_EQ(ed->Combo_kat_pl->currentText(), u"НР"_s);

    // 2005, a man born 1960: 14 % insurance part and no accumulative part, computed on
    // leaving the income; the subdivision's part is taken off on leaving it.
    UiHarness::setText(ed, u"RzSpinEdit4"_s, u"7"_s);
    // The 7 typed just above into the accumulative box is there to be overwritten: the calculation
    // has to put 0 in its place, not leave a typed value standing.
    UiHarness::setText(ed, u"RzSpinEdit2"_s, u"10000"_s);
    // Typing into the next box is what leaves the income and starts the calculation: 10000 at 14 %
    // gives 1400. The 100 typed here is not taken off yet, since its own box has not been left.
    UiHarness::setText(ed, u"RzSpinEdit11"_s, u"100"_s);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 1400.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit4"_s), 0.0);
    // Leaves the subdivision's box, and now its 100 comes off: 1400 - 100 = 1300.
    UiHarness::setText(ed, u"RzSpinEdit6"_s, u"1"_s);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 1300.0);
    // A wrong value typed by hand, so that the button has something to correct. It computes again
    // from the income, 10000 at 14 % less 100, and does not build on the 5 in the box.
    UiHarness::setText(ed, u"RzSpinEdit3"_s, u"5"_s);
    UiHarness::click(ed, u"Rasch_vznos"_s);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 1300.0);
}

// Three categories and the cancelling correction ask before they empty part of the form. Both
// answers are tried for each, and the tables are read to show that the stored periods go at the
// save and not at the answer.
TEST_F(Szv4EditorTest, CategoriesAndTheCancellingCorrectionDisableTheirFieldsAndDropPeriodsOnlyWhenSaved)
{
    const QStringList headerFields = {u"vid_kor"_s, u"dohod"_s, u"tip_szv"_s, u"tip_stag"_s};
    // Taken before the editor opens, to be compared after it is left unsaved.
    const QStringList headers = rows(u"szv4.dbf"_s, headerFields);
    TfSzv4_red* ed = edit(1);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Combo_ras_per->currentText(), u"2004"_s);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 5000.0);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit6"_s), 2.0);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh1"_s), u"10.02.2005"_s) << "today, not the stored date";
    EXPECT_TRUE(enabled(ed, u"RzBitBtn6"_s)) << "27-1 allows extra rows";

    // The order of the names is the order of the digits in the expected strings, so a box added or
    // moved here changes the strings of the cases too.
    const QStringList amounts = {u"RzSpinEdit2"_s,  u"RzSpinEdit3"_s,  u"RzSpinEdit4"_s, u"RzSpinEdit6"_s,
                                 u"RzSpinEdit9"_s,  u"RzSpinEdit10"_s, u"RzSpinEdit11"_s, u"RzSpinEdit12"_s,
                                 u"RzBitBtn3"_s};
    // Turns the nine fields into one string of 1 and 0, so a single failed comparison shows which
    // fields differ.
    const auto states = [&] {
        QString on;
        for (const QString& name : amounts)
            on += enabled(ed, name) ? u'1' : u'0';
        return on;
    };
    struct Case {
        QString category;
        QString question;
        QString enabled; // income, insurance, accumulative, months, days, the three subdivision sums, periods
    };
    // Read against the names above: БЕЗР gives 000110001, leaving the months, the days and the
    // period button; ДП leaves the two contribution boxes; СДП leaves both of these as well as the
    // months, days and periods.
    const Case cases[] = {
        {u"БЕЗР"_s, u"При выборе типа сведений \"БЕЗР\"\rзаписи о начислениях и взносах\rбудут удалены.\rВы согласны?"_s,
         u"000110001"_s},
        {u"ДП"_s, u"При выборе типа сведений \"ДП\"\rзаписи о стаже будут удалены.\rВы согласны?"_s, u"011000000"_s},
        {u"СДП"_s, u"При выборе типа сведений \"СДП\"\rзаписи о начислениях\rбудут удалены.\rВы согласны?"_s,
         u"011110001"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString());
        // Back to a category without restrictions, so the fields are enabled again and a case does
        // not start from what the previous one left. НР asks nothing, hence no answer is queued
        // for it.
        UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
        answer({box::cancel});
        UiHarness::setText(ed, u"Combo_kat_pl"_s, c.category);
        EXPECT_EQ(ui.boxes().lastText(), c.question);
        EXPECT_TRUE(ed->Combo_kat_pl->currentText().isEmpty()) << "\"Отменить\" empties the category";
        // A refused category leaves the form without one, and a form without a category has its
        // nine fields enabled.
        EXPECT_EQ(states(), u"111111111"_s);
        answer({box::accept});
        UiHarness::setText(ed, u"Combo_kat_pl"_s, c.category);
        EXPECT_EQ(states(), c.enabled);
        EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 0.0);
    }
    // Three categories were accepted by now, and ДП announces that the service records will be
    // deleted, yet both stored main periods are still in the table.
    EXPECT_EQ(rows(u"szv4s.dbf"_s, {u"num_doc2"_s}), (QStringList{u"7"_s, u"3"_s})) << "not before the save";

    // НР enables the income again, so that 100 can be typed and then seen to outlive a refused
    // cancellation.
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::setText(ed, u"RzSpinEdit2"_s, u"100"_s);
    answer({box::cancel});
    UiHarness::setText(ed, u"RzComboBox4"_s, u"ОТМЕНЯЮЩАЯ"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                                     u"стаже будут удалены.\rВы согласны?"_s);
    // Refusing differs from the category's case: the correction falls back to "НЕТ" instead of
    // becoming empty, and the amounts stay.
    EXPECT_EQ(ed->RzComboBox4->currentText(), u"НЕТ"_s);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 100.0);
    answer({box::accept});
    UiHarness::setText(ed, u"RzComboBox4"_s, u"ОТМЕНЯЮЩАЯ"_s);
    EXPECT_EQ(states(), u"000000000"_s);

    // Left unsaved, the form keeps its periods and its header as stored; saved cancelling, it
    // keeps no period.
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(rows(u"szv4s.dbf"_s, {u"num_doc2"_s}), (QStringList{u"7"_s, u"3"_s}));
    EXPECT_EQ(rows(u"szv4.dbf"_s, headerFields), headers);
    // The previous editor is closed, so its pointer must not be used again; the form is opened
    // anew from its stored state.
    ed = edit(1);
    // Two boxes are answered in turn: the first accept lets the cancelling correction drop the
    // data, the second confirms at the save that there is no service.
    answer({box::accept, box::accept});
    UiHarness::setText(ed, u"RzComboBox4"_s, u"ОТМЕНЯЮЩАЯ"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s);
    EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
    // Id 7 of form 1 is gone together with its extra row, while id 3 belongs to form 2 and stays.
    EXPECT_EQ(rows(u"szv4s.dbf"_s, {u"num_doc2"_s}), QStringList{u"3"_s});
    EXPECT_TRUE(rows(u"szv4l.dbf"_s, {u"num_doc2"_s}).isEmpty());
    // The amounts and months are 0, both type fields are 2, and the date is the pinned today in
    // place of the stored 10.01.2005. Form 1 is still the first row, hence first().
    EXPECT_EQ(rows(u"szv4.dbf"_s, {u"vid_kor"_s, u"dohod"_s, u"strah"_s, u"netr_mes"_s, u"tip_szv"_s,
                                   u"tip_stag"_s, u"d_zapol"_s})
                  .first(),
              u"ОТМН 0 0 0 2 2 10.02.2005"_s);
}

TEST_F(Szv4EditorTest, PeriodsFromThePanelWithTheirDateRulesAndANewFormLeftUnsavedLeavesNone)
{
    // A ground whose unit is "м-д". The extra row further down uses it to show which parameter
    // boxes that unit opens.
    base.fill(u"v_let.dbf"_s, {u"kod_pfr"_s, u"ei"_s}, {{u"ТЕСТМД"_s, u"м-д"_s}});
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    ed->RzPageControl1->setCurrentIndex(1);

    // The start by the additional information code.
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // The first period is proposed as the whole year of the form, here 2004.
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh2"_s), u"01.01.2004"_s);
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh3"_s), u"31.12.2004"_s);
    // Ends the first period early, which leaves room in the year for the second one.
    UiHarness::setText(ed, u"DBDateTimeEditEh3"_s, u"31.03.2004"_s);
    const QString contract =
        u"Поскольку Вы указали \"ДОГОВОР\", то\rДата начала периода должна быть в пределах\rот 1 января до 31 "
        u"декабря, предшествующего\rрасчетному периоду."_s;
    const QString dismissal =
        u"Поскольку Вы указали \"УВПЕРИОД\", то\rДата начала периода должна быть в пределах\rот 1 декабря до 31 "
        u"декабря, предшествующего\rрасчетному периоду."_s;
    const QString outside = u"Дата начала периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s;
    struct Case {
        QString code;
        QString start;
        QString refusal; // empty: accepted
    };
    // For 2004 the ДОГОВОР window is the whole of 2003, so 01.01.2003 passes and 01.01.2004 does
    // not. УВПЕРИОД allows December 2003: 30.11 is a day early, while 01.12 and 31.12 are its
    // accepted ends. Without a code a start in 2003 is outside the year.
    const Case cases[] = {
        {u"ДОГОВОР"_s, u"01.01.2004"_s, contract}, {u"УВПЕРИОД"_s, u"30.11.2003"_s, dismissal},
        {u"УВПЕРИОД"_s, u"01.12.2003"_s, {}},      {u"УВПЕРИОД"_s, u"31.12.2003"_s, {}},
        {u"ДОГОВОР"_s, u"01.01.2003"_s, {}},       {QString(), u"31.12.2003"_s, outside},
    };
    // The cases work on one period. A refusal leaves the panel open for the next case to overtype;
    // the first acceptance adds the period, and the later ones change it.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + u' ' + c.start).toStdString());
        UiHarness::setText(ed, u"Combo_Its_ds"_s, c.code);
        UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, c.start);
        // The number of boxes so far. An accepted start must not raise this number.
        const int shown = ui.boxes().texts().size();
        if (!c.refusal.isEmpty())
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn9"_s);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(ui.boxes().texts().size(), shown);
            EXPECT_FALSE(UiHarness::control(ed, u"RzPanel2"_s)->isVisible());
            UiHarness::click(ed, u"RzBitBtn4"_s); // open the period again for the next case
        } else {
            EXPECT_EQ(ui.boxes().lastText(), c.refusal);
        }
    }
    // The last case was refused, so the panel is still open and its code is empty; a start within
    // the year now satisfies the plain rule.
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.01.2004"_s);
    pickConditions(ed, u"27-1"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Combo_Us_tr"_s), u"27-1"_s);
    EXPECT_TRUE(enabled(ed, u"Edit_kps"_s)) << "the picker fires the working-conditions rule";
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // Form 6, id 8, number 1: the period was accepted several times but is still one row. It is in
    // the table although the form has not been saved.
    EXPECT_EQ(rows(u"szv4s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"us_tr"_s})
                  .last(),
              u"6 8 1 01.01.2004 31.03.2004 27-1"_s)
        << "the id one past the largest";

    // The second main period: its start after the first one's end.
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // Proposed as the day after the previous period's end, 31.03.2004.
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh2"_s), u"01.04.2004"_s);
    // Equal to the end of the first period, so the two would share a day; the start has to be
    // strictly later.
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"31.03.2004"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, u"01.04.2004"_s);
    // A position that is not in the book yet. Accepting the period also writes it to dolgn.dbf,
    // which the next lines read.
    UiHarness::setText(ed, u"Combo_Dolgn"_s, u"ИСПЫТАТЕЛЬ ВЕРТОЛЕТОВ"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    const QStringList positions = rows(u"dolgn.dbf"_s, {u"kod"_s, u"name"_s});
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_TRUE(positions.last().endsWith(u" ИСПЫТАТЕЛЬ ВЕРТОЛЕТОВ"_s));
    // Finds the largest code among the rows before the last one. The code is the part of the row
    // before its first space, so names with spaces do not disturb it.
    qint64 largest = 0;
    for (const QString& row : positions.mid(0, positions.size() - 1))
        largest = std::max(largest, row.section(u' ', 0, 0).toLongLong());
    EXPECT_EQ(positions.last().section(u' ', 0, 0).toLongLong(), largest + 1);

    // A preferential row of the first period, its parameters as its ground's unit allows.
    ed->periods->Dbf_s->first();
    // The extra row is attached to the main period under the cursor, hence the move back to the
    // first one; the cursor had been left by the work on the second.
    UiHarness::click(ed, u"RzBitBtn6"_s);
    // An extra row takes its dates from its main period, so they cannot be typed here.
    EXPECT_FALSE(enabled(ed, u"DBDateTimeEditEh2"_s));
    UiHarness::setText(ed, u"Combo_v_let"_s, u"ТЕСТМД"_s);
    EXPECT_TRUE(enabled(ed, u"RzSpinEdit15"_s));
    EXPECT_TRUE(enabled(ed, u"RzSpinEdit16"_s));
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit17"_s)) << "\"м-д\": months and days";
    UiHarness::setText(ed, u"RzSpinEdit15"_s, u"2"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // The main period's new dates move its extra row along.
    UiHarness::click(ed, u"RzBitBtn4"_s);
    // Shortens the main period from 31.03 to 28.02. Nothing is typed into the extra row, whose end
    // date is then expected to be 28.02.2004 too.
    UiHarness::setText(ed, u"DBDateTimeEditEh3"_s, u"28.02.2004"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(rows(u"szv4l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"dop_stag"_s, u"d_beg"_s, u"d_end"_s,
                                    u"v_let"_s, u"vpar1"_s})
                  .last(),
              u"6 8 1 01.01.2004 28.02.2004 ТЕСТМД 2"_s);

    // The periods of form 6 are already in both tables at this point, so leaving unsaved has to
    // take them out again and keep those of forms 1 and 2.
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
    EXPECT_EQ(rows(u"szv4s.dbf"_s, {u"num_doc"_s}), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(rows(u"szv4l.dbf"_s, {u"num_doc"_s}), QStringList{u"1"_s});
    EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s}).size(), 2);
    // The number 6 was taken when the editor opened and is not given back, so the next new form
    // would be 7.
    EXPECT_EQ(rows(u"num.dbf"_s, {u"num_szv4"_s}), QStringList{u"6"_s}) << "the number stays used";
}

// A position of the list longer than the period's 50 characters is refused with the lengths and
// leaves the code and the position empty; one that fits is written with its code.
// An additional tariff without its rate of the year says so when chosen and whenever the
// contributions are computed, and its box keeps what it holds; the shipped АВИА of 2004 takes
// 14 % of the income.
TEST_F(Szv4EditorTest, AnAdditionalTariffWithoutARateSaysSoAndKeepsItsBox)
{
    // An additional tariff that has a name and no rate. It is put in before the editor opens, so
    // that the editor's tariff box can offer it.
    base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s}, {{9005, u"ТСБ"_s, 3, 1}});
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    // The message and the rates depend on the year, so the rest has no meaning unless the form
    // proposes 2004.
    ASSERT_EQ(ed->Combo_ras_per->currentText(), u"2004"_s);
    UiHarness::setText(ed, u"RzSpinEdit2"_s, u"10000"_s);
    UiHarness::setText(ed, u"RzSpinEdit6"_s, u"1"_s); // leaves the income
    // 1200 of 10000 is 12 %, the insurance part for 2004; the same income gives 14 % in the test
    // for 2005.
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 1200.0);
    const QString missing = u"Не задан тариф ТСБ за 2004 год"_s;
    // Counts the boxes shown before, so that mid(shown) below holds just those raised by the
    // tariff.
    const auto shown = ui.boxes().texts().size();
    answer({box::accept});
    UiHarness::setText(ed, u"Combo_doptarif"_s, u"ТСБ"_s);
    EXPECT_EQ(ui.boxes().texts().mid(shown), QStringList{missing});
    // A value typed by hand, to see whether the failed calculation overwrites it.
    UiHarness::setText(ed, u"RzSpinEdit5"_s, u"33"_s);
    // The calculation looks for the rate again and raises the same message, so a second answer is
    // needed.
    answer({box::accept});
    UiHarness::click(ed, u"Rasch_vznos"_s);
    EXPECT_EQ(ui.boxes().texts().mid(shown), (QStringList{missing, missing}));
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit5"_s), 33.0) << "the tariff's part is left as it was";
    // The missing rate does not stop the ordinary insurance part, which is still 12 % of the
    // income.
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit3"_s), 1200.0);

    UiHarness::setText(ed, u"Combo_doptarif"_s, u"АВИА"_s);
    // A tariff with a rate raises no further box, and the 33 gives way to 14 % of 10000, which is
    // 1400.
    EXPECT_EQ(ui.boxes().texts().size(), shown + 2);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit5"_s), 1400.0);
}

TEST_F(Szv4EditorTest, APositionOfTheListLongerThanTheFieldIsRefusedNotCut)
{
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // The box for the position's code is enabled by the working conditions, so these are chosen
    // before its picker is opened.
    pickConditions(ed, u"27-1"_s);
    ASSERT_TRUE(enabled(ed, u"Edit_kps"_s));

    UiHarness::click(ed, u"RzRapidFireButton5"_s);
    auto* book = openWindow<TfKps>();
    ASSERT_NE(book, nullptr);
    Dataset& positions = *book->Dbf;
    // Moves the book's cursor to the code and takes the row. The ASSERT leaves this lambda alone,
    // so a missing code is reported and the test goes on.
    const auto pick = [&](const QString& code) {
        for (positions.first(); !positions.eof() && positions.asString(u"cod"_s) != code;)
            positions.next();
        ASSERT_FALSE(positions.eof()) << code.toStdString();
        UiHarness::click(book, u"RzBitBtn7"_s);
    };
    answer({box::accept});
    pick(u"1010100а"_s); // "а) Все рабочие, занятые полный рабочий день на подземных работах"
    // The position has 64 characters for a field of 50. It is turned down whole, with both lengths
    // named, and no shortened text is put in.
    EXPECT_EQ(ui.boxes().lastText(), u"Выбранное значение не помещается в поле.\rДлина поля: 50, длина значения: 64."_s);
    EXPECT_EQ(UiHarness::text(ed, u"Combo_Dolgn"_s), QString());
    EXPECT_EQ(UiHarness::text(ed, u"Edit_kps"_s), QString());
    // The refusal keeps the same book window open, so the second pick can go on using the dataset
    // taken from it.
    ASSERT_EQ(openWindow<TfKps>(), book);
    pick(u"1010100в-20735"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Combo_Dolgn"_s), u"Главные инженеры"_s);
    EXPECT_EQ(UiHarness::text(ed, u"Edit_kps"_s), u"1010100в-20735"_s);
    // A position that fits closes the book.
    EXPECT_EQ(openWindow<TfKps>(), nullptr);
}

// Begins with an empty header and fills one field after each refusal, so that each message proves
// that the checks before it have passed. The order is year, category, kind of information, date,
// service, duplicate.
TEST_F(Szv4EditorTest, TheSaveChecksRunInOrderAndTheDuplicateIsSoughtAmongAllThePersonsForms)
{
    UiHarness::setText(list, u"RzComboBox2"_s, u"2005"_s); // form 1 of 2004 is not listed
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    UiHarness::click(ed, u"RzRapidFireButton20"_s);
    UiHarness::click(ed, u"RzRapidFireButton16"_s);
    // In Qt an index of -1 means that nothing is chosen; a new form opens on ИСХД, so the choice
    // has to be removed to reach this check.
    ed->RzComboBox3->setCurrentIndex(-1);
    ed->DBDateTimeEditEh1->setDate({});
    // Returns the text of the last box. When a save raises two, that is the second one, and the
    // answers have to cover both.
    const auto save = [&](std::initializer_list<int> answers) {
        answer(answers);
        UiHarness::click(ed, u"RzBitBtn2"_s);
        return ui.boxes().lastText();
    };
    EXPECT_EQ(save({box::accept}), u"Расчетный период\rдолжен быть указан."_s);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"2004"_s);
    EXPECT_EQ(save({box::accept}), u"Категория плательщика\rдолжна быть указана."_s);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    EXPECT_EQ(save({box::accept}), u"Тип сведений\rдолжен быть указан."_s);
    UiHarness::setText(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    EXPECT_EQ(save({box::accept}), u"Дата заполнения\rдолжна быть указана."_s);
    // The header's refusals leave the first page in front, where the missing fields are.
    EXPECT_EQ(ed->RzPageControl1->currentIndex(), 0);
    ed->DBDateTimeEditEh1->setDate(QDate(2005, 2, 11));
    EXPECT_EQ(save({box::cancel}), u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s);
    // Answering that the missing service is not right stops the save and turns to the second page,
    // where periods are entered.
    EXPECT_EQ(ed->RzPageControl1->currentIndex(), 1);
    // The first accept confirms the missing service, the second closes the refusal. The duplicate
    // is form 1, which the list hides under its 2005 filter, so the check does not depend on what
    // the list shows.
    EXPECT_EQ(save({box::accept, box::accept}),
              u"Форма с типом сведений: \rИСХОДНАЯ уже существует.\rФорма с данным типом сведений\r"
              u"с данным расчетным периодом\rможет быть только одна."_s);
    ASSERT_EQ(openWindow<TfSzv4_red>(), ed) << "refused";

    // A corrective form is never a duplicate; it is saved with its subdivision sums.
    UiHarness::setText(ed, u"RzComboBox4"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    UiHarness::setText(ed, u"RzSpinEdit12"_s, u"0.6"_s);
    // Answers the question about missing service; no second answer is needed, since no duplicate
    // is reported now.
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
    // The date is the 11.02.2005 set by hand, not today. The 0.6 of the subdivision rounds to 1
    // and makes tip_szv 1, though the form has no period.
    EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"kateg"_s,
                                   u"podr_nak"_s, u"d_zapol"_s, u"tip_szv"_s, u"tip_stag"_s, u"check"_s})
                  .last(),
              u"6 3 2004 ИСХД КОРР НР 0.6 11.02.2005 1 2 false"_s);
}

// Form 2 corrects 2003: a second correction of that year, of either kind, is refused; the
// form itself, another kind of information and another year are not.
TEST_F(Szv4EditorTest, APersonsYearHasOneCorrection)
{
    // The same text is expected for both refused cases. It names КОРРЕКТИРУЮЩАЯ, the kind already
    // stored in form 2, even when the form being saved is a cancelling one.
    const QString refused = u"Форма с типом сведений: \rКОРРЕКТИРУЮЩАЯ уже существует.\rФорма с данным типом "
                            u"сведений\rс данным расчетным периодом\rможет быть только одна."_s;
    struct Case {
        const char* what;
        QString year;
        QString kind;
        QString correction;
        bool saved;
    };
    // Form 2 is an ИСХД correction of 2003, so the first two cases collide with it. The third
    // differs in kind and the fourth in year; form 1 is of 2004 too, but it is no correction. The
    // saved forms stay in the base for the cases after them.
    const Case cases[] = {
        {"a second corrective form", u"2003"_s, u"ИСХОДНАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, false},
        {"a cancelling form after the corrective one", u"2003"_s, u"ИСХОДНАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s, false},
        {"a correction of the pension award's form", u"2003"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, true},
        {"a correction of another year", u"2004"_s, u"ИСХОДНАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew in each round, because the saved cases add rows.
        const qsizetype before = rows(u"szv4.dbf"_s, {u"num_doc"_s}).size();
        TfSzv4_red* ed = add();
        ASSERT_NE(ed, nullptr);
        UiHarness::setText(ed, u"Combo_ras_per"_s, c.year);
        UiHarness::setText(ed, u"RzComboBox3"_s, c.kind);
        // This question comes when the correction is chosen, before the save, so its answer has to
        // be first in the queue.
        if (c.correction == u"ОТМЕНЯЮЩАЯ"_s)
            answer({box::accept}); // the cancelling form's data are dropped
        UiHarness::setText(ed, u"RzComboBox4"_s, c.correction);
        answer({box::accept}); // no service periods
        // A refused save raises a second box after the one about service.
        if (!c.saved)
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn2"_s);
        if (c.saved) {
            EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
            EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s}).size(), before + 1);
            continue;
        }
        EXPECT_EQ(ui.boxes().lastText(), refused);
        ASSERT_EQ(openWindow<TfSzv4_red>(), ed);
        EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s}).size(), before);
        // The refused editor is still open and has to be closed, or the next round would find this
        // window instead of its own.
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
        ASSERT_EQ(openWindow<TfSzv4_red>(), nullptr);
    }

    TfSzv4_red* ed = edit(2);
    ASSERT_NE(ed, nullptr);
    // No answer is queued: form 2 has its main period, id 3, and it must not be taken for a
    // duplicate of itself.
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr) << "the correction itself is saved again";
}

// A person listed twice under one insurance number (an older base, a load) is one person at the
// fund: the correction of his year under one list row stands for the other row too.
class Szv4OnePersonTwoRowsTest : public Szv4EditorTest {
protected:
    void fillMore() override
    {
        // Row 4 repeats the insurance number of row 3, who owns form 2; row 5 has a number of its
        // own and serves as the contrast. These rows are added to the one SetUp put in.
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{4, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s},
                   {5, u"112-233-445 95"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s},
                  {{4, u"МУЖСКОЙ"_s, QDate(1960, 3, 1)}, {5, u"МУЖСКОЙ"_s, QDate(1962, 5, 1)}});
    }
};

TEST_F(Szv4OnePersonTwoRowsTest, ASecondCorrectionUnderAnotherListRowOfTheSameNumberIsRefused)
{
    const QString refused = u"Форма с типом сведений: \rКОРРЕКТИРУЮЩАЯ уже существует.\rФорма с данным типом "
                            u"сведений\rс данным расчетным периодом\rможет быть только одна."_s;
    const struct {
        const char* what;
        qint64 person;
        bool saved;
    } cases[] = {
        {"the same number under another row", 4, false},
        {"another number", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The person under the list's cursor is the one a new form is made for, so the cursor is
        // moved before add().
        Dataset& persons = *list->Dbf_spis;
        for (persons.first(); !persons.eof() && persons.asInteger(u"num"_s) != c.person;)
            persons.next();
        ASSERT_FALSE(persons.eof());
        const qsizetype before = rows(u"szv4.dbf"_s, {u"num_doc"_s}).size();
        TfSzv4_red* ed = add();
        ASSERT_NE(ed, nullptr);
        // The same year, kind and correction as form 2, so that the person is the one thing in
        // which the two cases differ.
        UiHarness::setText(ed, u"Combo_ras_per"_s, u"2003"_s);
        UiHarness::setText(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
        UiHarness::setText(ed, u"RzComboBox4"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
        answer({box::accept}); // no service periods
        // Answers the refusal, which is raised after the question about service.
        if (!c.saved)
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn2"_s);
        if (c.saved) {
            EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
            EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s}).size(), before + 1);
            continue;
        }
        EXPECT_EQ(ui.boxes().lastText(), refused);
        EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s}).size(), before);
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
        ASSERT_EQ(openWindow<TfSzv4_red>(), nullptr);
    }
}

// The type of service as saved: the subdivision's parts rounded to whole roubles, halves to
// even, and the main periods' codes.
TEST_F(Szv4EditorTest, TheSavedTypeOfServiceFollowsTheSubdivisionAndThePeriods)
{
    struct Case {
        const char* what;
        QString subdivision;
        // One inner list for each main period, holding the fields to type. An empty inner list is
        // a period accepted with its proposed dates.
        QList<QList<std::pair<QString, QString>>> periods;
        QString derived; // tip_szv tip_stag ter_us koef
    };
    // The first field follows the rounding: 0.4 and 0.5 become 0 and give 2, while 0.6 becomes 1
    // and gives 1. Two periods, or one with a territorial code, give 1 with no subdivision sum at
    // all. The double space in the strings is the empty ter_us.
    const Case cases[] = {
        {"0.40 of one plain period", u"0.4"_s, {{}}, u"2 2  0"_s},
        {"0.50 rounds to even", u"0.5"_s, {{}}, u"2 2  0"_s},
        {"0.60", u"0.6"_s, {{}}, u"1 2  0"_s},
        {"two plain periods", u"0"_s,
         {{{u"DBDateTimeEditEh3"_s, u"30.06.2004"_s}}, {}}, u"1 2  0"_s},
        {"a territorial code alone", u"0"_s, {{{u"Combo_Ter_us"_s, u"РКС"_s}}}, u"1 2 РКС 0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfSzv4_red* ed = add();
        ASSERT_NE(ed, nullptr);
        // The person already has an initial form of 2004, which a second one would collide with.
        // Forms of this kind can be saved one after another for the same year, as the loop does.
        UiHarness::setText(ed, u"RzComboBox3"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s);
        UiHarness::setText(ed, u"RzSpinEdit11"_s, c.subdivision);
        ed->RzPageControl1->setCurrentIndex(1);
        for (const auto& fields : c.periods)
            enterPeriod(ed, u"RzBitBtn3"_s, fields);
        // There is at least one period in each case, so the save asks nothing and no answer is
        // queued.
        UiHarness::click(ed, u"RzBitBtn2"_s);
        ASSERT_EQ(openWindow<TfSzv4_red>(), nullptr);
        EXPECT_EQ(rows(u"szv4.dbf"_s, {u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s, u"koef"_s}).last(), c.derived);
    }
}

// Form 2 was stored without its type of service; left unsaved it stays so, whatever its
// periods would give.
TEST_F(Szv4EditorTest, LeavingAStoredFormKeepsItsStoredTypeOfService)
{
    const QStringList fields = {u"num_doc"_s, u"tip_szv"_s, u"tip_stag"_s, u"koef"_s};
    // Form 2 has a period with the coefficient 1.5, so deriving the fields on leaving would show
    // as a difference from this copy.
    const QStringList stored = rows(u"szv4.dbf"_s, fields);
    TfSzv4_red* ed = edit(2);
    ASSERT_NE(ed, nullptr);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_EQ(rows(u"szv4.dbf"_s, fields), stored);
}

TEST_F(Szv4EditorTest, TheFillDateAndItsCaptionLieClearOfTheOtherFields)
{
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    const QWidget* date = UiHarness::control(ed, u"DBDateTimeEditEh1"_s);
    // Found by its text and its place beside the date, so the test also fails when the caption is
    // missing or stands elsewhere.
    const QLabel* caption = testing::captionBeside(date, u"Дата заполнения:"_s);
    ASSERT_NE(caption, nullptr);
    // Compared with an empty list instead of a count, so a failure shows what overlaps.
    EXPECT_EQ(testing::siblingsOver(date), QStringList{});
    EXPECT_EQ(testing::siblingsOver(caption), QStringList{});
}

// A new form holds the keyboard over its list: Tab and Space on every stop reach neither the
// list's marks nor its deletion, and the typed income stays.
TEST_F(Szv4EditorTest, TheKeyboardGoesRoundANewFormAndNeverReachesTheList)
{
    TfSzv4_red* ed = add();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"RzSpinEdit2"_s, u"10000"_s);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    // The editor must still be open after the round; otherwise the income below would be read from
    // a closed window.
    ASSERT_EQ(openWindow<TfSzv4_red>(), ed);
    EXPECT_DOUBLE_EQ(value(ed, u"RzSpinEdit2"_s), 10000.0);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
}

// Form 4 of 2005 holds main period 1 (id 10, 01.01–15.03, working conditions 27-1, with a
// preferential row) and main period 2 (id 11, 16.03–31.12, 27-2, with a preferential row);
// form 5 of 2009 holds the whole year (id 12).
class Szv4StoredPeriodsTest : public Szv4EditorTest {
protected:
    void fillMore() override
    {
        // Adds to the rows of SetUp and does not replace them: forms 1 and 2 and their periods
        // stay and come first in the tables.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s, u"strah"_s,
                   u"tip_szv"_s, u"tip_stag"_s, u"d_zapol"_s},
                  {{4, 3, 2005, u"ИСХД"_s, u"НР"_s, 9000.0, 900.0, 1, 1, QDate(2006, 1, 20)},
                   {5, 3, 2009, u"ИСХД"_s, u"НР"_s, 4000.0, 400.0, 2, 2, QDate(2010, 1, 15)}});
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s,
                                    u"ter_us"_s,  u"koef"_s,     u"us_tr"_s, u"dolgn"_s};
        // The ids 10 to 12 are the largest in the base, so a main period added by a test gets 13.
        base.fill(u"szv4s.dbf"_s, period,
                  {{4, 10, 1, QDate(2005, 1, 1), QDate(2005, 3, 15), QString(), 0.0, u"27-1"_s, u"ТОКАРЬ"_s},
                   {4, 11, 2, QDate(2005, 3, 16), QDate(2005, 12, 31), QString(), 0.0, u"27-2"_s, QString()},
                   {5, 12, 1, QDate(2009, 1, 1), QDate(2009, 12, 31), QString(), 0.0, QString(), QString()}});
        // The third value counts within a main period and not within the form, so it is 1 for both
        // rows; num_doc2 tells them apart.
        base.fill(u"szv4l.dbf"_s, period,
                  {{4, 10, 1, QDate(2005, 1, 1), QDate(2005, 3, 15), u"МКС"_s, 1.5, QString(), QString()},
                   {4, 11, 1, QDate(2005, 3, 16), QDate(2005, 12, 31), u"РКС"_s, 1.2, QString(), QString()}});
    }

    // Every field of every row of a table, in key-free order: a row put back after a
    // deletion comes at the end.
    QStringList wholeRows(const QString& table) const
    {
        // The field names are taken from the table itself, so a column that the tests do not
        // mention is compared too.
        DbfTable t;
        t.open(base.databasePath(), table);
        QStringList fields;
        for (const DbfField& field : t.fields())
            fields << field.name;
        QStringList all = rows(table, fields);
        // Without sorting, a row deleted and put back would differ by its place alone.
        all.sort();
        return all;
    }
    // One value for the three tables a form is kept in, so a single comparison covers header, main
    // periods and extra rows.
    QList<QStringList> formTables() const
    {
        return {wholeRows(u"szv4.dbf"_s), wholeRows(u"szv4s.dbf"_s), wholeRows(u"szv4l.dbf"_s)};
    }

    // The stored form's second tab with the main period `number` under the cursor.
    TfSzv4_red* editPeriods(qint64 form, int number)
    {
        TfSzv4_red* ed = edit(form);
        if (ed == nullptr)
            return nullptr;
        ed->RzPageControl1->setCurrentIndex(1);
        // The key is the form's number and the period's number within it, not the period's id. The
        // change and delete buttons act on the row found here.
        EXPECT_TRUE(ed->periods->Dbf_s->findKey({form, number})) << "period " << number;
        return ed;
    }
    // The discard answer is queued before the click that asks for it. A window still open
    // afterwards is a failure, since the next edit would find it.
    void leaveUnsaved(TfSzv4_red* ed)
    {
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
        EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
    }
    // Unlike wholeRows this keeps the order of the table, so a test can skip the first two rows,
    // which belong to forms 1 and 2.
    QStringList mainPeriods() const
    {
        return rows(u"szv4s.dbf"_s, {u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s});
    }
};

// "Изменить" of a main period runs the checks "Добавить" does, the changed period judged
// against the form's other periods and never against itself; each editor is left unsaved.
TEST_F(Szv4StoredPeriodsTest, AChangedMainPeriodIsCheckedAsANewOneAgainstTheOtherPeriods)
{
    const QString beforeNext = u"Дата окончания периода должна быть\rменьше даты начала следующего периода."_s;
    const QString afterPrevious = u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s;
    const QString endFirst = u"Дата конца периода\rдолжна быть больше\rдаты начала периода."_s;
    const QString outside = u"Дата окончания периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s;
    struct Case {
        const char* what;
        qint64 form;
        int period;
        QString number; // empty: kept
        QString start;
        QString end;
        QString refusal; // empty: accepted, and `written` is among the main periods
        QString written;
    };
    // The refused dates miss by little: 16.03 is the first day of period 2, 15.03 the last of
    // period 1, and 01.01.2006 a day after the year. Number 3 is free and must not be judged
    // against the period's own old row 2. Equal start and end make a period of one day, which is
    // accepted.
    const Case cases[] = {
        {"overlaps the next", 4, 1, {}, u"16.03.2005"_s, u"20.03.2005"_s, beforeNext, {}},
        {"overlaps the previous", 4, 2, {}, u"15.03.2005"_s, u"31.12.2005"_s, afterPrevious, {}},
        {"ends before it starts", 5, 1, {}, u"01.07.2009"_s, u"30.06.2009"_s, endFirst, {}},
        {"ends after the year", 4, 2, {}, u"16.03.2005"_s, u"01.01.2006"_s, outside, {}},
        {"takes the number of another", 4, 2, u"1"_s, u"16.03.2005"_s, u"31.12.2005"_s,
         u"Номер записи основного\rпериода стажа уже существует."_s, {}},
        {"keeps its own dates", 4, 2, {}, u"16.03.2005"_s, u"31.12.2005"_s, {}, u"11 2 16.03.2005 31.12.2005"_s},
        {"renumbered after its old number", 4, 2, u"3"_s, u"16.03.2005"_s, u"31.12.2005"_s, {},
         u"11 3 16.03.2005 31.12.2005"_s},
        {"a valid change", 4, 1, {}, u"01.02.2005"_s, u"10.03.2005"_s, {}, u"10 1 01.02.2005 10.03.2005"_s},
        {"one day", 5, 1, {}, u"30.06.2009"_s, u"30.06.2009"_s, {}, u"12 1 30.06.2009 30.06.2009"_s},
    };
    // Taken once for the whole loop, since each round has to end with the tables as they were
    // here.
    const QList<QStringList> stored = formTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfSzv4_red* ed = editPeriods(c.form, c.period);
        ASSERT_NE(ed, nullptr);
        UiHarness::click(ed, u"RzBitBtn4"_s);
        // The number box is touched just where a case renumbers the period; otherwise it keeps the
        // number it was opened with.
        if (!c.number.isEmpty())
            UiHarness::setText(ed, u"RzSpinEdit18"_s, c.number);
        UiHarness::setText(ed, u"DBDateTimeEditEh2"_s, c.start);
        UiHarness::setText(ed, u"DBDateTimeEditEh3"_s, c.end);
        const qsizetype shown = ui.boxes().texts().size();
        if (!c.refusal.isEmpty())
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn9"_s);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(ui.boxes().texts().size(), shown);
            EXPECT_FALSE(UiHarness::control(ed, u"RzPanel2"_s)->isVisible());
            EXPECT_TRUE(mainPeriods().contains(c.written)) << mainPeriods().join(u" | "_s).toStdString();
        } else {
            EXPECT_EQ(ui.boxes().lastText(), c.refusal);
            EXPECT_TRUE(UiHarness::control(ed, u"RzPanel2"_s)->isVisible());
            // The refused panel is still open and is given up first, so that the editor can then
            // be left.
            UiHarness::click(ed, u"RzBitBtn10"_s);
        }
        // An accepted change is already in the tables by now, so the comparison that follows
        // proves it undone and not merely unwritten.
        leaveUnsaved(ed);
        EXPECT_EQ(formTables(), stored);
    }
}

// Left with "Не сохранять", a stored form is as it was opened: a period changed (its
// preferential row moved along), one deleted with its preferential row, one added and a
// preferential row added all undone, its header untouched. Where the main periods cannot be
// written the leaving stops whole, the editor open on what the user did, and goes on once
// they can.
TEST_F(Szv4StoredPeriodsTest, LeavingAStoredFormUnsavedPutsEveryPeriodRowBack)
{
    const QList<QStringList> stored = formTables();
    TfSzv4_red* ed = editPeriods(4, 1);
    ASSERT_NE(ed, nullptr);
    // Moves the end of period 1 from 15.03 to 10.03, which has to move its preferential row as
    // well.
    UiHarness::click(ed, u"RzBitBtn4"_s);
    UiHarness::setText(ed, u"DBDateTimeEditEh3"_s, u"10.03.2005"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // Adds a second preferential row to the same main period, the one still under the cursor.
    UiHarness::click(ed, u"RzBitBtn6"_s);
    UiHarness::setText(ed, u"Combo_Ter_us"_s, u"РКС"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    ASSERT_TRUE(ed->periods->Dbf_s->findKey({4, 2}));
    // Deleting a main period asks first; this answers that question.
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn5"_s);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // With period 2 gone the new one follows period 1, so it starts the day after 10.03.
    EXPECT_EQ(UiHarness::text(ed, u"DBDateTimeEditEh2"_s), u"11.03.2005"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // The question about the deletion was the one box raised; a refusal of an edit above would
    // raise this count.
    EXPECT_EQ(ui.boxes().texts().size(), 1) << ui.boxes().lastText().toStdString();
    const QList<QStringList> session = formTables();
    // The first two rows belong to forms 1 and 2 and are skipped. The added period has id 13, one
    // past 12, and takes the number 2 that the deleted id 11 had.
    ASSERT_EQ(mainPeriods().mid(2), (QStringList{u"10 1 01.01.2005 10.03.2005"_s, u"12 1 01.01.2009 31.12.2009"_s,
                                                 u"13 2 11.03.2005 31.12.2005"_s}));
    // Id 10 has its old row, moved to 10.03, and the added one with РКС; the row of id 11 went
    // with its period. The row of id 7 belongs to form 1.
    ASSERT_EQ(rows(u"szv4l.dbf"_s, {u"num_doc2"_s, u"n_zap"_s, u"d_end"_s, u"ter_us"_s}),
              (QStringList{u"7 1 31.12.2004 МКС"_s, u"10 1 10.03.2005 МКС"_s, u"10 2 10.03.2005 РКС"_s}));

    // Returning false makes a step fail. Writes to files named szv4s are refused, while the dot in
    // the prefix and the test of the step let other tables and other steps through.
    setDbfStepHook([](DbfStep step, const QString& path) {
        return step != DbfStep::Write || !QFileInfo(path).fileName().startsWith(u"szv4s."_s);
    });
    // The second answer closes the box that reports the failure.
    answer({box::discard, box::accept});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    // Removed before the ASSERT, which on failure would leave the test with the hook still in
    // place.
    setDbfStepHook({});
    ASSERT_EQ(openWindow<TfSzv4_red>(), ed) << "left open when its periods cannot be put back";
    // No table may be half undone: the header and the preferential rows have to match the session
    // as well, though writing them was not refused.
    EXPECT_EQ(formTables(), session);

    // The same leaving goes through once the writes succeed, from the state that the failed
    // attempt kept.
    leaveUnsaved(ed);
    EXPECT_EQ(formTables(), stored);
}

// A stored form whose periods were all deleted is asked about, as a new form without any.
TEST_F(Szv4StoredPeriodsTest, AStoredFormLeftWithoutPeriodsAsksBeforeItIsSaved)
{
    // Form 5 has a single main period, so deleting it leaves the form without service.
    TfSzv4_red* ed = editPeriods(5, 1);
    ASSERT_NE(ed, nullptr);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn5"_s);
    // Back to the first page, so that the later check of the page shows that the save turned it.
    ed->RzPageControl1->setCurrentIndex(0);
    answer({box::cancel});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы не ввели стаж сотрудника.\rЭто правильно?"_s);
    ASSERT_EQ(openWindow<TfSzv4_red>(), ed);
    EXPECT_EQ(ed->RzPageControl1->currentIndex(), 1);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv4_red>(), nullptr);
    // Id 12 was the one main period dated 2009, so the year's absence shows that the deletion was
    // kept by the save.
    EXPECT_FALSE(mainPeriods().join(u' ').contains(u"2009"_s));
}

} // namespace
} // namespace vorn::test::szv4_editor_test

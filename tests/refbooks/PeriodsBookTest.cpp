/*
 * Works the book of accounting periods through its window, first opened from the menu and then
 * from an editor that wants a period. Rows go into ras_per.dbf from the templates or from the
 * test, a group chosen in the combo box narrows the grid, and the panel adds or changes a row. The
 * outcome is read back from the controls, from the stored table and, for a pick, from the editor's
 * own fields. The controls are reached by name through UiHarness, so renaming one in the window
 * breaks these tests.
 */
#include "refbooks/Ras_per.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/refbooks/BookFixture.h"

#include <QComboBox>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace vorn::periods_book_test {
namespace {

using testing::EditorHost;
using testing::UiHarness;

// In the order of the combo box. The table's period field holds the position plus one: the last
// group, index 3, is stored as 4.
const QStringList kGroups = {u"Расчетные периоды с 1996 по 2000 годы"_s, u"Расчетный период 2001 год"_s,
                             u"Расчетные периоды с 2002 по 2009 годы"_s, u"Расчетные периоды с 2010 года"_s};

class PeriodsBookTest : public testing::BookFixture {
protected:
    // Also the order of the values in the joined strings that stored() is compared with, so a
    // field added here shifts those expectations.
    const QStringList fields = {u"kod"_s, u"year"_s, u"kvartal"_s, u"d_beg"_s, u"d_end"_s,
                                u"period"_s, u"name"_s, u"prim"_s};

    // A period row: kod, year, kvartal, group, name.
    void period(int kod, int year, int quarter, int group, const QString& name)
    {
        // The dates span the whole year whatever the quarter, and prim is left blank.
        base.fill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"d_beg"_s, u"d_end"_s, u"period"_s, u"name"_s},
                  {{kod, year, quarter, QDate(year, 1, 1), QDate(year, 12, 31), group, name}});
    }

    static void chooseGroup(TfRas_per* window, int index) { UiHarness::setText(window, u"RzComboBox1"_s, kGroups.at(index)); }

    // Presses one key for each step, up for a positive count and down for a negative one, so the
    // limits of the year are met as a user would meet them.
    static void stepYear(TfRas_per* window, int steps)
    {
        QWidget* year = UiHarness::control(window, u"RzSpinEdit1"_s);
        for (int i = 0; i < std::abs(steps); ++i)
            UiHarness::key(year, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }
};

TEST_F(PeriodsBookTest, FromTheMenuTheBookShowsTheGroupChosenAndChangesARowOnADoubleClick)
{
    auto* window = ui.open<TfRas_per>();
    EXPECT_EQ(UiHarness::text(window, u"RzLabel1"_s), u"Справочник расчетных периодов"_s);
    EXPECT_EQ(titles(*window->DBGridEh1),
              (QStringList{u"Год"_s, u"Квартал"_s, u"Расчетный период|Начало действия"_s,
                           u"Расчетный период|Окончание действия"_s, u"Расчетный период|Название"_s,
                           u"Расчетный период|Примечания"_s}));
    // The book opens on the last group, the periods from 2010, and from the menu the user may
    // change it.
    EXPECT_EQ(window->RzComboBox1->currentIndex(), 3);
    EXPECT_TRUE(window->RzComboBox1->isEnabled());
    EXPECT_FALSE(enabled(window, u"RzBitBtn7"_s)) << "no picking from the menu";
    // The periods the templates bring: the half-years of 2010 and the quarters of 2011.
    EXPECT_EQ(column(*window->DBGridEh1, 0), (QStringList{u"2010"_s, u"2010"_s, u"2011"_s, u"2011"_s, u"2011"_s, u"2011"_s}));
    EXPECT_EQ(column(*window->DBGridEh1, 1), (QStringList{u"1"_s, u"2"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));

    // Another group reloads the grid: the rows of 2010 and 2011 give way to the five years from
    // 1996 to 2000, with the first of them current.
    chooseGroup(window, 0);
    EXPECT_EQ(column(*window->DBGridEh1, 0), (QStringList{u"1996"_s, u"1997"_s, u"1998"_s, u"1999"_s, u"2000"_s}));
    EXPECT_EQ(window->Dbf->asInteger(u"year"_s), 1996) << "the list starts over";
    chooseRow(*window->DBGridEh1, 0, u"1998"_s);
    // With no editor to pick for, this opens the panel on the current row for changing, hence
    // adding() is false. The same key picks the row when an editor opened the book.
    UiHarness::key(window->DBGridEh1, Qt::Key_Return);
    ASSERT_TRUE(panelShown(window));
    EXPECT_FALSE(window->adding());
    EXPECT_EQ(UiHarness::text(window, u"RzLabel2"_s), u"Введите данные"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"1998"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzEdit1"_s), u"1998 ГОД"_s);
    EXPECT_TRUE(UiHarness::control(window, u"RzSpinEdit1"_s)->hasFocus());
    // While the panel is open, the book's other buttons and the grid are locked, so the row under
    // change cannot be left, deleted or swapped for another.
    for (const QString& button : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"DBGridEh1"_s})
        EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    EXPECT_FALSE(enabled(window, u"RzComboBox1"_s)) << "the row being changed stays the current one";
    // Closes the panel without saving and unlocks the group. The current row is still 1998, which
    // the deletion below relies on.
    UiHarness::click(window, u"RzBitBtn6"_s);
    EXPECT_TRUE(enabled(window, u"RzComboBox1"_s));

    // The answer is queued before the click, as the question comes up while the click is being
    // handled.
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить расчетный период?"_s);
    // 1998 alone is gone.
    EXPECT_EQ(column(*window->DBGridEh1, 0), (QStringList{u"1996"_s, u"1997"_s, u"1999"_s, u"2000"_s}));
    UiHarness::click(window, u"RzBitBtn1"_s);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// The panel takes the years of the group chosen, proposes the group's first year with no
// dates, and a year stepped to gives the dates of that whole year.
TEST_F(PeriodsBookTest, APeriodIsAddedWithinTheYearsOfItsGroup)
{
    // Drops the template rows, so that the first period added gets kod 1 and the stored rows are
    // just those made here.
    empty(u"ras_per.dbf"_s);
    auto* window = ui.open<TfRas_per>();
    UiHarness::click(window, u"RzBitBtn3"_s);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_FALSE(panelShown(window)) << "changing and deleting in an empty list do nothing";

    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(window->adding());
    // The first year of the group shown, with quarter 0 and blank dates: a proposed year does not
    // fill the dates, a step does.
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2010"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit2"_s), u"0"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), DateEdit::blankText);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh2"_s), DateEdit::blankText);
    EXPECT_TRUE(UiHarness::control(window, u"RzSpinEdit1"_s)->hasFocus());
    ui.boxes().push(box::accept);
    // Saving without a start date is refused: the message comes up, the panel stays open and the
    // focus moves to the field to fill.
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата начала действия\rдолжна быть заполнена."_s);
    EXPECT_TRUE(panelShown(window));
    EXPECT_TRUE(UiHarness::control(window, u"DBDateTimeEditEh1"_s)->hasFocus());

    UiHarness::type(UiHarness::control(window, u"RzSpinEdit1"_s), u"1999"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2010"_s) << "the year is stepped, not typed";
    // Two steps from the proposed 2010 give 2012, and the step fills both dates with the bounds of
    // that year.
    stepYear(window, 2);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2012"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), u"01.01.2012"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh2"_s), u"31.12.2012"_s);
    enter(window, u"RzSpinEdit2"_s, u"3"_s);
    // The dates are entered after the year, because a step of the year would overwrite them. The
    // digits go in without their dots.
    enter(window, u"DBDateTimeEditEh1"_s, u"01072012"_s);
    enter(window, u"DBDateTimeEditEh2"_s, QString());
    enter(window, u"RzEdit1"_s, u"3 КВАРТАЛ 2012 ГОДА"_s);
    enter(window, u"RzEdit2"_s, u"3 КВАРТАЛ"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    EXPECT_FALSE(panelShown(window));
    EXPECT_EQ(stored(u"ras_per.dbf"_s, fields), QStringList{u"1|2012|3|01.07.2012||4|3 КВАРТАЛ 2012 ГОДА|3 КВАРТАЛ"_s})
        << "the first period gets kod 1; an end date left empty stays empty";

    // The note is kept for the next period; the list stays in the order of years and quarters.
    UiHarness::click(window, u"RzBitBtn2"_s);
    // The panel opens for the next period with the last note still in it but with the name
    // cleared.
    EXPECT_EQ(UiHarness::text(window, u"RzEdit2"_s), u"3 КВАРТАЛ"_s);
    EXPECT_EQ(UiHarness::text(window, u"RzEdit1"_s), QString());
    // Twenty steps from 2010 would reach 2030, but the year stops at 2020. Nine steps down from
    // there give 2011.
    stepYear(window, 20);
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), u"2020"_s) << "not beyond the group's last year";
    stepYear(window, -9);
    enter(window, u"RzSpinEdit2"_s, u"1"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    // 2011 was added after 2012 yet stands before it.
    EXPECT_EQ(column(*window->DBGridEh1, 0), (QStringList{u"2011"_s, u"2012"_s}));
    EXPECT_EQ(window->Dbf->asInteger(u"year"_s), 2011) << "the new period is the current one";

    // 2001 alone; the SZV-4 years go on to 2010.
    struct Case {
        int group;
        QString proposed;
        // More steps than the group has years, so that both limits are hit: 9 steps from 1996
        // would pass 2000, and 12 from 2002 would pass 2010.
        int steps;
        QString reached;
    };
    const Case cases[] = {
        {0, u"1996"_s, 9, u"2000"_s},
        {1, u"2001"_s, 3, u"2001"_s},
        {2, u"2002"_s, 12, u"2010"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        chooseGroup(window, c.group);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), c.proposed);
        stepYear(window, c.steps);
        // Down by as many steps, then up again. The year has to stop at the first year on the way
        // down; for group 0 it goes 1996, 2000, 1996, 2000.
        stepYear(window, -c.steps);
        stepYear(window, c.steps);
        EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit1"_s), c.reached);
        // In the group of 2001 alone no step can change the year, so the dates are never filled
        // and stay blank.
        EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), c.group == 1 ? DateEdit::blankText : u"01.01."_s + c.reached);
        // Needed for the 2001 group, whose start date is still blank and would stop the saving.
        // For the others it repeats the date already there.
        enter(window, u"DBDateTimeEditEh1"_s, u"01.01."_s + c.reached);
        UiHarness::click(window, u"RzBitBtn5"_s);
        // The row just added is the last one stored, and its period is the index plus one: group 2
        // with 2010 gives "2010|3".
        EXPECT_EQ(stored(u"ras_per.dbf"_s, {u"year"_s, u"period"_s}).constLast(),
                  c.reached + u'|' + QString::number(c.group + 1));
    }

    // A row loaded for changing keeps its own dates, not those of its year.
    chooseGroup(window, 3);
    chooseRow(*window->DBGridEh1, 0, u"2012"_s);
    UiHarness::click(window, u"RzBitBtn3"_s);
    // Loading the row sets the year too, but that must not refill the dates: the start stays 1
    // July and the empty end stays empty.
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh1"_s), u"01.07.2012"_s);
    EXPECT_EQ(UiHarness::text(window, u"DBDateTimeEditEh2"_s), DateEdit::blankText);
    enter(window, u"RzEdit1"_s, u"3 КВ. 2012"_s);
    UiHarness::click(window, u"RzBitBtn5"_s);
    // Still the first stored row with kod 1, so the change was written in place. Just the name
    // differs from what was saved before.
    EXPECT_EQ(stored(u"ras_per.dbf"_s, fields).constFirst(), u"1|2012|3|01.07.2012||4|3 КВ. 2012|3 КВАРТАЛ"_s);
    window->leave();
}

// Each editor opens the book with its group chosen and locked; "Выбрать" writes the year
// and, by group, the quarter or the periods of the year with the row's one chosen.
TEST_F(PeriodsBookTest, APickWritesWhatTheEditorOfTheGroupTakes)
{
    // With the template rows gone, the first three groups have one row each and the last has
    // three: a half-year, a quarter and a whole year.
    empty(u"ras_per.dbf"_s);
    period(1, 1998, 0, 1, u"1998 ГОД"_s);
    period(2, 2001, 3, 2, u"2001 ГОД"_s);
    period(3, 2005, 0, 3, u"2005 ГОД"_s);
    period(4, 2010, 2, 4, u"2 ПОЛУГОДИЕ"_s);
    period(5, 2011, 3, 4, u"3 КВАРТАЛ"_s);
    period(6, 2011, 0, 4, u"ВЕСЬ 2011"_s);
    // Each entry is the text shown and, after the equals sign, the code held with it.
    const QStringList halfYears = {u"1 - 1 ПОЛУГОДИЕ=1"_s, u"2 - 2 ПОЛУГОДИЕ=2"_s};
    const QStringList quarters = {u"1 - 1 КВАРТАЛ=1"_s, u"2 - 2 КВАРТАЛ=2"_s, u"3 - 3 КВАРТАЛ=3"_s,
                                  u"4 - 4 КВАРТАЛ=4"_s};
    struct Case {
        int group;
        QString row; // its name
        QString year;
        QString quarter;  // of Spin_Kvartal, which shows "7" before the pick
        QStringList periods;
        QString chosen;   // of the period list
    };
    // The first two groups write the row's quarter; the others leave the 7 alone. In the last
    // group the year decides the list, half-years for 2010 and quarters for 2011, and the row's
    // quarter picks the entry. Quarter 0 matches none, so nothing is chosen for the whole of 2011.
    const Case cases[] = {
        {0, u"1998 ГОД"_s, u"1998"_s, u"0"_s, {}, {}},           // SZV-1
        {1, u"2001 ГОД"_s, u"2001"_s, u"3"_s, {}, {}},           // SZV-3
        {2, u"2005 ГОД"_s, u"2005"_s, u"7"_s, {}, {}},           // SZV-4: the year only
        {3, u"2 ПОЛУГОДИЕ"_s, u"2010"_s, u"7"_s, halfYears, u"2 - 2 ПОЛУГОДИЕ"_s}, // SZV-6, SPV-1
        {3, u"3 КВАРТАЛ"_s, u"2011"_s, u"7"_s, quarters, u"3 - 3 КВАРТАЛ"_s},
        {3, u"ВЕСЬ 2011"_s, u"2011"_s, u"7"_s, quarters, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        auto* host = ui.open<EditorHost>();
        // A value found in none of the rows, so a 7 seen after the pick means the field was not
        // written.
        host->Spin_Kvartal->setValue(7);
        // An old entry that must be replaced by a pick from the last group and left in place by
        // the others.
        host->period->addCoded(u"СТАРЫЙ"_s, u"9"_s);
        // Cleared after the two lines above, which may themselves have signalled. Whatever is
        // recorded from here on comes from the book.
        host->signalled.clear();
        auto* window = ui.open<TfRas_per>(host, [&c](TfRas_per& book) {
            book.RzComboBox1->setCurrentIndex(c.group);
            book.RzComboBox1->setEnabled(false);
        });
        EXPECT_EQ(window->pos(), QPoint(0, 0)) << "over the editor";
        EXPECT_FALSE(window->RzComboBox1->isEnabled());
        EXPECT_EQ(window->DBGridEh1->rowCount(), c.group == 3 ? 3 : 1) << "the rows of the group";
        // Column 4 holds the name, which differs in all six rows, while the year 2011 occurs
        // twice.
        chooseRow(*window->DBGridEh1, 4, c.row);
        UiHarness::click(window, u"RzBitBtn7"_s);

        EXPECT_EQ(host->Combo_ras_per->currentText(), c.year);
        EXPECT_EQ(host->Spin_Kvartal->text(), c.quarter);
        EXPECT_EQ(host->periods(), c.group == 3 ? c.periods : QStringList{u"СТАРЫЙ=9"_s});
        if (c.group == 3) {
            EXPECT_EQ(host->period->currentText(), c.chosen);
        }
        EXPECT_TRUE(host->runs.isEmpty()) << "no change handler runs";
        EXPECT_TRUE(host->signalled.isEmpty()) << host->signalled.join(u' ').toStdString();
        EXPECT_EQ(openWindow<TfRas_per>(), nullptr);
        // The editor is closed before the next case opens its own, so no values carry over from
        // one case to another.
        host->leave();
        UiHarness::settle();
    }
}

TEST_F(PeriodsBookTest, APickWithThePanelOpenDropsThePanel)
{
    auto* host = ui.open<EditorHost>();
    // Locks the group without choosing one, so the book stays on its default, the periods from
    // 2010.
    auto* window = ui.open<TfRas_per>(host, [](TfRas_per& book) { book.RzComboBox1->setEnabled(false); });
    // Quarter 2 occurs in both 2010 and 2011. The first match is the one of 2010, as the picked
    // year below shows.
    chooseRow(*window->DBGridEh1, 1, u"2"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Unlike the buttons locked while a row is being changed, picking stays possible with the
    // panel open for adding.
    EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
    enter(window, u"RzEdit1"_s, u"НЕ СОХРАНЕНО"_s);
    // Counted before the pick and compared after it: the name typed into the panel must not end up
    // as a new row.
    const int rows = int(stored(u"ras_per.dbf"_s, {u"kod"_s}).size());
    UiHarness::click(window, u"RzBitBtn7"_s);
    EXPECT_EQ(host->Combo_ras_per->currentText(), u"2010"_s);
    EXPECT_EQ(host->period->currentText(), u"2 - 2 ПОЛУГОДИЕ"_s);
    EXPECT_EQ(host->period->code(), u"2"_s);
    EXPECT_EQ(stored(u"ras_per.dbf"_s, {u"kod"_s}).size(), rows);

    // A double click picks as well.
    window = ui.open<TfRas_per>(host);
    // Quarter 4 exists in 2011 alone, so this row cannot be mistaken for one of 2010.
    chooseRow(*window->DBGridEh1, 1, u"4"_s);
    UiHarness::key(window->DBGridEh1, Qt::Key_Return);
    EXPECT_EQ(host->Combo_ras_per->currentText(), u"2011"_s);
    EXPECT_EQ(host->period->currentText(), u"4 - 4 КВАРТАЛ"_s);
    EXPECT_EQ(openWindow<TfRas_per>(), nullptr);
    host->leave();
}

} // namespace
} // namespace vorn::periods_book_test

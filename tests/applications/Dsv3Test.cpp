/*
 * Drives the register list and its editor through their own buttons and fields, then compares the
 * rows left in the tables with expected text. The fixture fills a registers table, a persons table
 * and a one-row number counter; the register number ties a person to a register. A test opens the
 * list, puts its cursor on a register, opens the editor from it, and reads the tables back by name
 * instead of through the windows' datasets. Answers to message boxes must be queued before the
 * click that raises the box, and the text shown is read afterwards.
 */
#include "ApplicationFixture.h"

#include "applications/Dsv3.h"
#include "applications/Dsv3zl.h"
#include "persons/PersonChooser.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLocale>
#include <QScopeGuard>
#include <QTableWidget>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::dsv3_test {
namespace {

using testing::UiHarness;

// The order matters, because tests pick cells by position: 0 is the number, 5 and 6 are the two
// sums, 7 is the mark. A field inserted in the middle would shift those indexes.
const QStringList kRegisterFields = {u"num_doc"_s, u"d_reestr"_s, u"nom_pl"_s, u"d_pl"_s,
                                     u"d_isp"_s,   u"sum1"_s,     u"sum2"_s,   u"check"_s};
// The number must stay first: personsOf() filters on it and then cuts it off.
const QStringList kPersonFields = {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s,
                                   u"snils"_s,   u"sum1"_s,   u"sum2"_s};

const QString kNoPerson = u"В реестре должен присутствовать\rхотя бы один сотрудник!"_s;

// The payment details as the editor and the copy panel check them, in their order.
struct DetailCheck {
    // Name of the control that must receive the focus when its value is missing; the same name is
    // used to type the value in. Both windows call these controls alike, which lets one table
    // serve both.
    QString field;
    QString message;
};
// The tests fill one field after each refusal and expect the next entry's message on the next
// click, so this order has to match the order in which the windows check. RzEdit1 is the one plain
// text field; the loops give the others a date.
const DetailCheck kDetailChecks[] = {
    {u"RzEdit1"_s, u"Номер платежного поручения\rдолжен быть заполнен!"_s},
    {u"DBDateTimeEditEh1"_s, u"Дата платежного поручения\rдолжна быть заполнена!"_s},
    {u"DBDateTimeEditEh2"_s, u"Дата реестра\rдолжна быть заполнена!"_s},
    {u"DBDateTimeEditEh3"_s, u"Дата исполнения реестра\rдолжна быть заполнена!"_s},
};

// Registers 11 of 10.01.2011 (marked; БОРИСОВ 40.00 + 0) and 1 of 01.02.2011 (СИДОРОВ 200 + 100
// and АНТОНОВ without patronymic 100 + 50); the last number issued is 11. One insured person,
// ПЕТРОВ, to pick.
class Dsv3Test : public ApplicationWindowFixture {
protected:
    // Register 1 is stored before register 11 although its date is later, so storage order and
    // date order differ and a missing sort shows up. The numbers 1 and 11 also expose a match by
    // leading digits.
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        registerRow(1, QDate(2011, 2, 1), u"15"_s, 300, 150, false);
        person(1, u"СИДОРОВ"_s, u"СИДОР"_s, u"СИДОРОВИЧ"_s, u"112-233-445 95"_s, 200, 100);
        person(1, u"АНТОНОВ"_s, u"АНТОН"_s, QString(), u"123-456-789 64"_s, 100, 50);
        registerRow(11, QDate(2011, 1, 10), u"7"_s, 40, 0, true);
        person(11, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, u"001-001-001 12"_s, 40, 0);
        // The counter holds the last number issued, so the next register saved or copied must
        // become 12.
        base.fill(u"num.dbf"_s, {u"num_dsv3"_s}, {{11}});
        rows.person(5, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s);
    }

    // The payment order is dated one day before the register: register 1 of 01.02.2011 gets
    // 31.01.2011, which keeps the two dates distinguishable on screen and in print. The execution
    // date equals the register date.
    void registerRow(qint64 num, const QDate& date, const QString& order, double sum1, double sum2, bool marked)
    {
        rows.append(u"dsv3.dbf"_s, {{u"num_doc"_s, num},
                                    {u"d_reestr"_s, date},
                                    {u"nom_pl"_s, order},
                                    {u"d_pl"_s, date.addDays(-1)},
                                    {u"d_isp"_s, date},
                                    {u"sum1"_s, sum1},
                                    {u"sum2"_s, sum2},
                                    {u"check"_s, marked}});
    }
    void person(qint64 num, const QString& family, const QString& name, const QString& father, const QString& snils,
                double sum1, double sum2)
    {
        rows.append(u"dsv3zl.dbf"_s, {{u"num_doc"_s, num},
                                      {u"family"_s, family},
                                      {u"name"_s, name},
                                      {u"father"_s, father},
                                      {u"snils"_s, snils},
                                      {u"sum1"_s, sum1},
                                      {u"sum2"_s, sum2}});
    }

    TfDsv3* open() { return ui.open<TfDsv3>(); }

    // The list's cursor on the register.
    static void goTo(TfDsv3* list, qint64 num)
    {
        Dataset& registers = *list->Dbf_dsv3;
        // Returning from inside the loop is what leaves the dataset standing on the match. The
        // number must exist: FAIL() ends this function alone, and the calling test runs on with
        // the cursor past the last row.
        for (registers.first(); !registers.eof(); registers.next()) {
            if (registers.asInteger(u"num_doc"_s) == num)
                return;
        }
        FAIL() << "no register " << num;
    }

    // Can return null after recording a failure, since a fatal assertion is not possible in a
    // function that returns a value. Callers therefore assert on the pointer before using it.
    TfDsv3zl* openEditor(TfDsv3* list, const QString& button)
    {
        UiHarness::click(list, button);
        auto* editor = openWindow<TfDsv3zl>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // The editor's grid, each row as its six cells.
    static QList<QStringList> gridRows(const TfDsv3zl* editor)
    {
        QList<QStringList> cells;
        const QTableWidget* grid = editor->RzStringGrid1;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList texts;
            // A cell without an item reads as an empty string, so a blank row compares equal to
            // QStringList(6) whether its items exist or not.
            for (int column = 0; column < grid->columnCount(); ++column)
                texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
            cells << texts;
        }
        return cells;
    }

    // A person entered on the panel and saved; an empty sum is left as the panel offers it.
    void enterPerson(TfDsv3zl* editor, const QStringList& names, const QString& snils, const QString& sum1,
                     const QString& sum2)
    {
        // value() yields an empty string past the end of the list, so passing two names clears the
        // patronymic instead of reading out of range.
        UiHarness::setText(editor, u"RzEdit2"_s, names.value(0));
        UiHarness::setText(editor, u"RzEdit3"_s, names.value(1));
        UiHarness::setText(editor, u"RzEdit4"_s, names.value(2));
        editor->RzMaskEdit1->setMaskedText(snils);
        // An empty argument means "do not touch the field"; a test that wants a zero sum must pass
        // "0".
        if (!sum1.isEmpty())
            UiHarness::setText(editor, u"RzSpinEdit1"_s, sum1);
        if (!sum2.isEmpty())
            UiHarness::setText(editor, u"RzSpinEdit2"_s, sum2);
        // A refused entry leaves the panel open with its values, so the next call overwrites them
        // without opening the panel again.
        UiHarness::click(editor, u"RzBitBtn6"_s);
    }

    // Clicks a button whose message box is answered with "Принять"; the box's text.
    QString clickAndRead(const QWidget* window, const QString& button)
    {
        // Forgetting earlier boxes first ensures that the text returned belongs to this click; a
        // click that shows no box yields an empty text and not the previous message.
        ui.boxes().forgetShown();
        ui.boxes().push(box::accept);
        UiHarness::click(window, button);
        return ui.boxes().lastText();
    }

    // Rows come back in table order, not in the list's sort order. An appended register is
    // therefore last, which the tests rely on when they use value(2) or constLast().
    QList<QStringList> registers() const { return rows.rows(u"dsv3.dbf"_s, kRegisterFields); }
    QList<QStringList> persons() const { return rows.rows(u"dsv3zl.dbf"_s, kPersonFields); }
    // The persons of one register, sorted.
    QList<QStringList> personsOf(qint64 num) const
    {
        QList<QStringList> found;
        // The number is compared as a whole text, so asking for 1 does not bring in the persons of
        // 11.
        for (const QStringList& row : persons())
            if (row.value(0) == QString::number(num))
                found << row.mid(1);
        // Sorting makes the result independent of the order in which the persons were written, so
        // two registers can be compared directly.
        std::sort(found.begin(), found.end());
        return found;
    }
    QStringList counter() const { return base.column(u"num.dbf"_s, u"num_dsv3"_s); }
};

// The grid lists the registers by date, or by the column whose title was clicked; the
// editor opened on a register shows its persons by name with their sums and its details;
// "Отмена" closes it, "Выход" the list.
TEST_F(Dsv3Test, ListsRegistersInTheClickedOrderAndOpensOneInTheEditor)
{
    // A third register makes the sort orders differ: the dates run 7, 2, 15 by order number, while
    // the first sums 40, 300 and 500 run 7, 15, 2.
    registerRow(3, QDate(2011, 1, 20), u"2"_s, 500, 10, false);
    auto* list = open();
    const auto numbers = [list] {
        QStringList listed;
        // Cell 4 is the payment order number, which is unique among the three registers and so
        // identifies a row.
        for (const QStringList& row : UiHarness::gridRows(*list->DBGridEh1))
            listed << row.value(4);
        return listed;
    };
    // Before a title is clicked the marker must already stand on column 1, the register date.
    EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), 1);
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 0).mid(1),
              (QStringList{u"10.01.2011"_s, u"40.00"_s, u"0.00"_s, u"7"_s, u"09.01.2011"_s}));
    // Column 4 sorts as text, not as a number: "15" comes before "2" and "2" before "7". Column 3
    // follows the second sums 0, 10, 150.
    const std::pair<int, QStringList> orders[] = {{1, {u"7"_s, u"2"_s, u"15"_s}},
                                                  {2, {u"7"_s, u"15"_s, u"2"_s}},
                                                  {3, {u"7"_s, u"2"_s, u"15"_s}},
                                                  {4, {u"15"_s, u"2"_s, u"7"_s}},
                                                  {5, {u"7"_s, u"2"_s, u"15"_s}}};
    for (const auto& [column, expected] : orders) {
        list->DBGridEh1->titleClicked(column);
        EXPECT_EQ(numbers(), expected) << column;
        EXPECT_EQ(list->DBGridEh1->gridHeader()->sortMarkerSection(), column);
    }

    goTo(list, 1);
    TfDsv3zl* editor = openEditor(list, u"RzBitBtn3"_s);
    ASSERT_NE(editor, nullptr);
    // EditMode tells the two ways into the editor apart: 1 when an existing register is changed, 0
    // when a new one is added.
    EXPECT_EQ(list->EditMode, 1);
    EXPECT_EQ(editor->PersonCount, 2);
    // СИДОРОВ was stored first, so АНТОНОВ on top shows that the editor orders by name and does
    // not keep table order. The sums always carry two decimals here, unlike the values read from
    // the tables.
    EXPECT_EQ(gridRows(editor),
              (QList<QStringList>{{u"АНТОНОВ"_s, u"АНТОН"_s, u""_s, u"123-456-789 64"_s, u"100.00"_s, u"50.00"_s},
                                  {u"СИДОРОВ"_s, u"СИДОР"_s, u"СИДОРОВИЧ"_s, u"112-233-445 95"_s, u"200.00"_s,
                                   u"100.00"_s}}));
    EXPECT_EQ(editor->RzStringGrid1->currentRow(), 0);
    for (const auto& [field, text] : {std::pair{u"DBDateTimeEditEh2"_s, u"01.02.2011"_s},
                                      {u"RzEdit1"_s, u"15"_s},
                                      {u"DBDateTimeEditEh1"_s, u"31.01.2011"_s},
                                      {u"DBDateTimeEditEh3"_s, u"01.02.2011"_s}})
        EXPECT_EQ(UiHarness::text(editor, field), text) << field.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(editor, u"DBDateTimeEditEh2"_s));
    // Enter walks the details down to the grid.
    for (const QString& next : {u"RzEdit1"_s, u"DBDateTimeEditEh1"_s, u"DBDateTimeEditEh3"_s, u"RzStringGrid1"_s}) {
        // The key goes to whichever control has the focus at that moment, so one wrong stop would
        // also derail the steps after it.
        UiHarness::key(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(editor, next)) << next.toStdString();
    }
    UiHarness::click(editor, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfDsv3zl>(), nullptr);
    // Closing the editor must also close the persons dataset, which belongs to the list and
    // outlives the editor.
    EXPECT_FALSE(list->Dbf_dsv3zl->isOpen());

    // "Выход" keeps a mark being changed and gives the menu back.
    list->Dbf_dsv3->edit();
    list->Dbf_dsv3->setValue(u"check"_s, true);
    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfDsv3>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
    EXPECT_EQ(registers().value(0).value(0), u"1"_s);
    EXPECT_EQ(registers().value(0).value(7), u"true"_s);
}

// A new register: the person panel's checks, typed and picked persons, the register's checks;
// the number is taken only when the register is saved, and a cancelled one takes none.
TEST_F(Dsv3Test, AddsARegisterTakingItsNumberWhenSaved)
{
    auto* list = open();
    // Snapshots taken before the editor opens; after "Отмена" both tables must equal them row for
    // row.
    const QList<QStringList> registersBefore = registers();
    const QList<QStringList> personsBefore = persons();

    TfDsv3zl* editor = openEditor(list, u"RzBitBtn2"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(list->EditMode, 0);
    EXPECT_EQ(UiHarness::text(editor, u"DBDateTimeEditEh2"_s), u"15.03.2011"_s) << "today";
    // Without persons the grid still shows one blank row, so its row count is not the number of
    // persons; PersonCount is.
    EXPECT_EQ(gridRows(editor), QList<QStringList>{QStringList(6)});
    // The payment details are empty too at this point, so this message shows that the check for
    // persons comes before them.
    EXPECT_EQ(clickAndRead(editor, u"RzBitBtn5"_s), kNoPerson);
    UiHarness::click(editor, u"RzBitBtn3"_s); // nothing to change
    EXPECT_FALSE(editor->RzPanel2->isVisible());

    UiHarness::click(editor, u"RzBitBtn2"_s);
    EXPECT_TRUE(editor->RzPanel2->isVisible());
    // While the person panel is open, saving, the details and the grid are locked, so the register
    // cannot be saved or another row chosen with a person half entered.
    for (const QString& locked : {u"RzBitBtn5"_s, u"RzEdit1"_s, u"RzStringGrid1"_s})
        EXPECT_FALSE(UiHarness::control(editor, locked)->isEnabled()) << locked.toStdString();
    struct PanelCase {
        QStringList names;
        QString snils, sum1, sum2;
        QString message; // empty: accepted
        QString focus;
    };
    // The last two digits are a check number: the nine digits weighted 9 down to 1 are summed,
    // here 9+8+14+12+15+12+12+8+5 = 95. The same rule gives 96 for 112-233-446, and 165 for
    // 123-456-789, which modulo 101 leaves 64.
    const QString valid = u"112-233-445 95"_s;
    // Each refused case breaks one rule and satisfies the ones before it, so the message shows
    // which check fired. A number made of zeros counts as not filled in, and the sums are refused
    // only when both are zero.
    const PanelCase cases[] = {
        {{u""_s, u"ИВАН"_s}, valid, u"1"_s, u""_s, u"Фамилия сотрудника\rдолжна быть заполнена!"_s, u"RzEdit2"_s},
        {{u"ИВАНОВ"_s, u""_s}, valid, u"1"_s, u""_s, u"Имя сотрудника\rдолжно быть заполнено!"_s, u"RzEdit3"_s},
        {{u"ИВАНОВ"_s, u"ИВАН"_s}, u""_s, u"1"_s, u""_s, u"Страховой номер сотрудника\rдолжен быть заполнен!"_s,
         u"RzMaskEdit1"_s},
        {{u"ИВАНОВ"_s, u"ИВАН"_s}, u"000-000-000 00"_s, u"1"_s, u""_s,
         u"Страховой номер сотрудника\rдолжен быть заполнен!"_s, u"RzMaskEdit1"_s},
        {{u"ИВАНОВ"_s, u"ИВАН"_s}, valid, u"0"_s, u"0"_s,
         u"Сумма взносов сотрудника либо\rСумма взносов работодателя\rдолжна быть заполнена!"_s, u"RzSpinEdit1"_s},
        // No patronymic and only the employer's sum: accepted.
        {{u"ИВАНОВ"_s, u"ИВАН"_s}, valid, u"0"_s, u"70,5"_s, u""_s, u""_s},
    };
    // The cases share one open panel: a refusal keeps it open for the next case, and the accepted
    // case has to stand last because it closes the panel.
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui.boxes().forgetShown();
        // An answer is queued only where a box is expected; a spare one would stay in the queue
        // and answer a later box.
        if (!c.message.isEmpty())
            ui.boxes().push(box::accept);
        enterPerson(editor, c.names, c.snils, c.sum1, c.sum2);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(editor, c.focus));
            EXPECT_TRUE(editor->RzPanel2->isVisible());
        }
    }
    EXPECT_FALSE(editor->RzPanel2->isVisible());
    EXPECT_TRUE(UiHarness::control(editor, u"RzBitBtn5"_s)->isEnabled());
    // Of the six attempts one was accepted, so the refused ones must have added no row.
    EXPECT_EQ(editor->PersonCount, 1);

    // A wrong insurance number is reported when the field is left.
    UiHarness::click(editor, u"RzBitBtn2"_s);
    EXPECT_EQ(UiHarness::text(editor, u"RzEdit2"_s), QString()) << "the panel starts empty";
    // The check digits for this number are 95, so 00 is wrong. Return moves the focus away, which
    // triggers the check before the panel's own save button is used.
    editor->RzMaskEdit1->setMaskedText(u"112-233-445 00"_s);
    ui.boxes().push(box::accept);
    UiHarness::key(editor->RzMaskEdit1, Qt::Key_Return);
    EXPECT_EQ(ui.boxes().lastText(), u"Неправильный страховой номер!"_s);
    // The person picked keeps the sums typed.
    UiHarness::setText(editor, u"RzSpinEdit1"_s, u"12.30"_s);
    UiHarness::click(editor, u"RzBitBtn8"_s);
    // The search text is the beginning of ПЕТРОВ, the insured person set up by the fixture.
    // Picking him must also replace the wrong number left in the field, otherwise the save below
    // would be refused.
    UiHarness::setText(editor, u"RzEdit7"_s, u"ПЕТ"_s);
    UiHarness::click(editor, u"RzBitBtn9"_s);
    EXPECT_FALSE(editor->chooser->RzPanel3->isVisible());
    UiHarness::click(editor, u"RzBitBtn6"_s);
    EXPECT_EQ(editor->PersonCount, 2);
    EXPECT_EQ(editor->RzStringGrid1->currentRow(), 1);
    EXPECT_EQ(gridRows(editor).value(1),
              (QStringList{u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s, u"12.30"_s, u"0.00"_s}));

    // "Отмена" leaves without a question and without a trace.
    UiHarness::click(editor, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfDsv3zl>(), nullptr);
    // Two persons had been accepted into the grid by now, so unchanged tables and an unchanged
    // counter show that the panel's save reaches the grid and not the tables.
    EXPECT_EQ(registers(), registersBefore);
    EXPECT_EQ(persons(), personsBefore);
    EXPECT_EQ(counter(), QStringList{u"11"_s});

    editor = openEditor(list, u"RzBitBtn2"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->PersonCount, 0) << "a new editor starts empty";
    UiHarness::click(editor, u"RzBitBtn2"_s);
    enterPerson(editor, {u"ИВАНОВ"_s, u"ИВАН"_s}, valid, u""_s, u"70.5"_s);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    enterPerson(editor, {u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s}, u"112-233-446 96"_s, u"12.3"_s, u""_s);
    // A new register comes with today's date filled in, so the field is cleared to give the third
    // check something to refuse.
    UiHarness::setText(editor, u"DBDateTimeEditEh2"_s, u""_s);
    // Each pass expects one refusal and then fills the field it named, so the next click gets as
    // far as the next check. After the fourth pass nothing is missing and the register can be
    // saved.
    for (const DetailCheck& check : kDetailChecks) {
        EXPECT_EQ(clickAndRead(editor, u"RzBitBtn5"_s), check.message);
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(editor, check.field));
        UiHarness::setText(editor, check.field, check.field == u"RzEdit1"_s ? u"123"_s : u"14.03.2011"_s);
    }
    EXPECT_EQ(counter(), QStringList{u"11"_s}) << "no number before the checks pass";
    UiHarness::click(editor, u"RzBitBtn5"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfDsv3zl>(), nullptr);
    EXPECT_EQ(counter(), QStringList{u"12"_s});
    // Third row, behind registers 1 and 11. The totals add up the persons: 0 + 12.3 and 70.5 + 0;
    // the sums left empty count as zero and are stored as "0".
    EXPECT_EQ(registers().value(2), (QStringList{u"12"_s, u"2011-03-14"_s, u"123"_s, u"2011-03-14"_s,
                                                 u"2011-03-14"_s, u"12.3"_s, u"70.5"_s, u"false"_s}));
    EXPECT_EQ(personsOf(12),
              (QList<QStringList>{{u"ИВАНОВ"_s, u"ИВАН"_s, u""_s, u"112-233-445 95"_s, u"0"_s, u"70.5"_s},
                                  {u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s, u"12.3"_s, u"0"_s}}));
    EXPECT_EQ(list->Dbf_dsv3->asInteger(u"num_doc"_s), 12) << "the list stands on the new register";
    list->leave();
}

// Editing replaces the register's persons by the grid's and recomputes its sums; its
// number and mark stay, the other register is untouched; a register emptied is refused.
TEST_F(Dsv3Test, EditingReplacesThePersonsAndRecomputesTheSums)
{
    auto* list = open();
    goTo(list, 11);
    TfDsv3zl* editor = openEditor(list, u"RzBitBtn3"_s);
    ASSERT_NE(editor, nullptr);
    // Register 11 has a single person, so this one deletion empties the grid.
    ui.boxes().push(box::accept);
    UiHarness::click(editor, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите удалить сотрудника?"_s);
    EXPECT_EQ(editor->PersonCount, 0);
    EXPECT_EQ(gridRows(editor), QList<QStringList>{QStringList(6)}) << "one empty row stays";
    EXPECT_EQ(clickAndRead(editor, u"RzBitBtn5"_s), kNoPerson);
    // Leaving with "Отмена" drops the deletion. БОРИСОВ is still expected in the table further
    // down, so removing a row from the grid must not touch the table by itself.
    UiHarness::click(editor, u"RzBitBtn1"_s);
    UiHarness::settle();

    goTo(list, 1);
    editor = openEditor(list, u"RzBitBtn3"_s);
    ASSERT_NE(editor, nullptr);
    // АНТОНОВ declined, then deleted; СИДОРОВ changed; a new person added.
    ui.boxes().push(box::cancel);
    UiHarness::click(editor, u"RzBitBtn4"_s);
    EXPECT_EQ(editor->PersonCount, 2);
    ui.boxes().push(box::accept);
    UiHarness::click(editor, u"RzBitBtn4"_s);
    EXPECT_EQ(editor->PersonCount, 1);
    // With АНТОНОВ gone, row 0 is now СИДОРОВ. A double click opens the row in the panel just as
    // the change button does.
    emit editor->RzStringGrid1->cellDoubleClicked(0, 0);
    EXPECT_EQ(UiHarness::text(editor, u"RzEdit2"_s), u"СИДОРОВ"_s);
    EXPECT_EQ(editor->RzSpinEdit1->value(), 200);
    // A zero second sum is accepted because the first is still 200. It has to replace the stored
    // 100, not be taken for an untouched field.
    UiHarness::setText(editor, u"RzSpinEdit2"_s, u"0"_s);
    UiHarness::click(editor, u"RzBitBtn6"_s);
    UiHarness::click(editor, u"RzBitBtn2"_s);
    enterPerson(editor, {u"ЯКОВЛЕВ"_s, u"ЯКОВ"_s}, u"123-456-789 64"_s, u"0.25"_s, u"5"_s);
    UiHarness::setText(editor, u"RzEdit1"_s, u"16"_s);
    UiHarness::click(editor, u"RzBitBtn5"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfDsv3zl>(), nullptr);

    EXPECT_EQ(personsOf(1),
              (QList<QStringList>{{u"СИДОРОВ"_s, u"СИДОР"_s, u"СИДОРОВИЧ"_s, u"112-233-445 95"_s, u"200"_s, u"0"_s},
                                  {u"ЯКОВЛЕВ"_s, u"ЯКОВ"_s, u""_s, u"123-456-789 64"_s, u"0.25"_s, u"5"_s}}));
    EXPECT_EQ(personsOf(11), (QList<QStringList>{{u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s, u"001-001-001 12"_s,
                                                  u"40"_s, u"0"_s}}));
    // Register 1 had totals of 300 and 150. Now they are 200 + 0.25 = 200.25 and 0 + 5 = 5, which
    // shows they are computed again from the grid and not adjusted or kept.
    QList<QStringList> expected = {
        {u"1"_s, u"2011-02-01"_s, u"16"_s, u"2011-01-31"_s, u"2011-02-01"_s, u"200.25"_s, u"5"_s, u"false"_s},
        {u"11"_s, u"2011-01-10"_s, u"7"_s, u"2011-01-09"_s, u"2011-01-10"_s, u"40"_s, u"0"_s, u"true"_s}};
    EXPECT_EQ(registers(), expected);
    EXPECT_EQ(counter(), QStringList{u"11"_s});

    // The mark stays through an edit.
    goTo(list, 11);
    editor = openEditor(list, u"RzBitBtn3"_s);
    ASSERT_NE(editor, nullptr);
    // Saved without a change, the register must come back identical, including the mark, which the
    // editor is not given here.
    UiHarness::click(editor, u"RzBitBtn5"_s);
    UiHarness::settle();
    EXPECT_EQ(registers(), expected);
    list->leave();
}

// A save that fails once the new persons are written puts every row back, shows why and keeps
// the editor with what was entered; with the cause gone the same save goes through. It fails
// on the register row: a total too wide for its field, or its table's header changed by another
// program when the row is posted, after the old persons were deleted.
TEST_F(Dsv3Test, AFailedEditPutsEveryRowBackAndKeepsTheEditorOpen)
{
    const QString registerFile = QDir(base.databasePath()).filePath(u"dsv3.dbf"_s);
    QByteArray recordLength; // the two header bytes as the table has them
    // The argument is taken by value on purpose. Putting the header back passes recordLength
    // itself, which is overwritten by the read below before the write; a reference would then
    // write the foreign bytes back again.
    const auto writeRecordLength = [&](QByteArray bytes) {
        QFile file(registerFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // In a DBF header bytes 10 and 11 hold the record length, low byte first, so the bytes ff
        // 7f claim 32767 bytes per record, which does not fit the table's real rows.
        file.seek(10);
        recordLength = file.read(2);
        // Reading two bytes moved the position to 12, so it has to be set back before writing.
        file.seek(10);
        file.write(bytes);
    };
    // New persons are added at the end of the grid, so the last row is one of those with the
    // greatest sum and the register's original persons stay.
    const auto deleteLastPerson = [this](TfDsv3zl* editor) {
        editor->RzStringGrid1->selectRow(editor->PersonCount - 1);
        ui.boxes().push(box::accept);
        UiHarness::click(editor, u"RzBitBtn4"_s);
    };
    struct Failure {
        const char* name;
        qint64 num;
        int greatest; // persons added with the greatest sums
        QString reported;
        // Run right before the save, when the editor is already open and filled, so that the
        // failure strikes during writing and not while loading.
        std::function<void()> cause;
        // Removes the cause while the editor stays open; the second save then has to succeed with
        // no other help.
        std::function<void(TfDsv3zl*)> mend;
        qsizetype saved;    // persons once saved
        QStringList totals; // sum1, sum2 once saved
    };
    // Ten sums of 99999999999 plus 300 make 1000000000290, too wide for the field. With one
    // deleted, nine make 899999999991, and adding 300 gives 900000000291; the second sum is 150 +
    // 9 = 159, for 2 + 9 = 11 persons. In the other case 40 + 99999999999 = 100000000039.
    const Failure failures[] = {
        {"a total too wide", 1, 10, u"sum1"_s, [] {}, deleteLastPerson, 11, {u"900000000291"_s, u"159"_s}},
        {"another program's header", 11, 1, u"dsv3.dbf"_s, [&] { writeRecordLength("\xff\x7f"); },
         [&](TfDsv3zl*) { writeRecordLength(recordLength); }, 2, {u"100000000039"_s, u"1"_s}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        const qint64 other = f.num == 1 ? 11 : 1;
        // Taken anew in each pass, because the first pass ends with a successful save and the
        // second starts from those changed tables.
        const QList<QStringList> registersBefore = registers();
        const QList<QStringList> personsBefore = personsOf(f.num);
        const QList<QStringList> othersBefore = personsOf(other);
        auto* list = open();
        goTo(list, f.num);
        TfDsv3zl* editor = openEditor(list, u"RzBitBtn3"_s);
        ASSERT_NE(editor, nullptr);
        for (int i = 0; i < f.greatest; ++i) {
            UiHarness::click(editor, u"RzBitBtn2"_s);
            enterPerson(editor, {u"ЯКОВЛЕВ"_s, u"ЯКОВ"_s}, u"123-456-789 64"_s, u"99999999999"_s, u"1"_s);
        }
        const QList<QStringList> entered = gridRows(editor);

        f.cause();
        EXPECT_TRUE(clickAndRead(editor, u"RzBitBtn5"_s).contains(f.reported)) << ui.boxes().lastText().toStdString();
        // Exactly one box: the failure is reported once, and the rollback adds no message of its
        // own.
        EXPECT_EQ(ui.boxes().texts().size(), 1);
        UiHarness::settle();
        EXPECT_EQ(openWindow<TfDsv3zl>(), editor) << "the editor stays open";
        EXPECT_EQ(gridRows(editor), entered);
        // The cause has to be removed before the tables are read, because with the foreign header
        // in place the registers table could not be compared. In the first case this changes only
        // the grid, so the tables still show the state after the rollback.
        f.mend(editor);
        EXPECT_EQ(registers(), registersBefore);
        EXPECT_EQ(personsOf(f.num), personsBefore);
        EXPECT_EQ(personsOf(other), othersBefore);
        // personsOf() sees one register at a time. The total count also catches persons written
        // under a different number.
        EXPECT_EQ(persons().size(), personsBefore.size() + othersBefore.size()) << "no new person left";
        // A dataset left in edit state would carry the half-made change into the next save or
        // cursor move.
        EXPECT_EQ(list->Dbf_dsv3->state(), Dataset::State::Browse);

        // Mending the first case showed a deletion question, so the boxes are forgotten before
        // checking that the second save shows none.
        ui.boxes().forgetShown();
        UiHarness::click(editor, u"RzBitBtn5"_s);
        UiHarness::settle();
        EXPECT_TRUE(ui.boxes().texts().isEmpty()) << ui.boxes().lastText().toStdString();
        EXPECT_EQ(openWindow<TfDsv3zl>(), nullptr);
        const QList<QStringList> saved = personsOf(f.num);
        EXPECT_EQ(saved.size(), f.saved);
        // The original persons must survive both the failed and the successful save, each with its
        // names, insurance number and sums.
        for (const QStringList& person : personsBefore)
            EXPECT_TRUE(saved.contains(person)) << person.join(u' ').toStdString();
        EXPECT_EQ(personsOf(other), othersBefore);
        for (const QStringList& row : registers()) {
            if (row.value(0) == QString::number(f.num)) {
                EXPECT_EQ(row.mid(5, 2), f.totals);
            }
        }
        list->leave();
        UiHarness::settle();
    }
}

// Sums typed with a decimal comma or a point are stored alike whatever the locale, also when a
// person's row is changed and when a saved register is opened and saved again.
TEST_F(Dsv3Test, TypedSumsAreStoredAlikeInEveryLocale)
{
    // A default-constructed QLocale copies the current default. The guard puts it back even when a
    // failed assertion leaves the test early, so later tests do not run in a foreign locale.
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    const QList<QStringList> expected = {
        {u"ИВАНОВ"_s, u"ИВАН"_s, u""_s, u"112-233-445 95"_s, u"1000.5"_s, u"0.25"_s},
        {u"ПЕТРОВ"_s, u"ПЁТР"_s, u""_s, u"112-233-446 96"_s, u"250.75"_s, u"1.5"_s}};
    // Starts at the counter's value: each pass saves one new register, giving 12, 13 and 14.
    // Tables are not reset between locales.
    qint64 num = 11;
    // Russian and German write a decimal comma, the C locale a point. Since each pass types both
    // forms, one of them is always foreign to the locale.
    for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        ++num;
        auto* list = open();
        TfDsv3zl* editor = openEditor(list, u"RzBitBtn2"_s);
        ASSERT_NE(editor, nullptr);
        UiHarness::click(editor, u"RzBitBtn2"_s);
        enterPerson(editor, {u"ИВАНОВ"_s, u"ИВАН"_s}, u"112-233-445 95"_s, u"1000,5"_s, u"0.25"_s);
        UiHarness::click(editor, u"RzBitBtn2"_s);
        // The first sum is a placeholder, replaced by 250,75 below, so that a changed row is
        // covered as well as a new one.
        enterPerson(editor, {u"ПЕТРОВ"_s, u"ПЁТР"_s}, u"112-233-446 96"_s, u"1"_s, u"1,5"_s);
        UiHarness::click(editor, u"RzBitBtn3"_s); // the selected row: ПЕТРОВ
        UiHarness::setText(editor, u"RzSpinEdit1"_s, u"250,75"_s);
        UiHarness::click(editor, u"RzBitBtn6"_s);
        EXPECT_EQ(gridRows(editor).value(1).mid(4), (QStringList{u"250.75"_s, u"1.5"_s})) << "as typed";
        UiHarness::setText(editor, u"RzEdit1"_s, u"5"_s);
        UiHarness::setText(editor, u"DBDateTimeEditEh1"_s, u"14.03.2011"_s);
        UiHarness::setText(editor, u"DBDateTimeEditEh3"_s, u"14.03.2011"_s);
        UiHarness::click(editor, u"RzBitBtn5"_s);
        UiHarness::settle();
        ASSERT_EQ(openWindow<TfDsv3zl>(), nullptr) << ui.boxes().lastText().toStdString();
        EXPECT_EQ(personsOf(num), expected);
        // The totals are 1000.5 + 250.75 = 1251.25 and 0.25 + 1.5 = 1.75. A separator that was
        // misread or dropped would show up here as well as in the person rows.
        EXPECT_EQ(registers().constLast().mid(5, 2), (QStringList{u"1251.25"_s, u"1.75"_s}));

        // Opened again, the grid and the panel read the stored sums back.
        goTo(list, num);
        editor = openEditor(list, u"RzBitBtn3"_s);
        ASSERT_NE(editor, nullptr);
        // The grid pads to two decimals with a point in each locale, while the table gives back
        // 1000.5.
        EXPECT_EQ(gridRows(editor).value(0).mid(4), (QStringList{u"1000.50"_s, u"0.25"_s}));
        UiHarness::click(editor, u"RzBitBtn3"_s);
        EXPECT_EQ(editor->RzSpinEdit1->value(), 1000.5);
        // Saves row and register unchanged. In German the point groups thousands, so a cell text
        // such as 1000.50 read by the locale's rules would not come back as 1000.5, and the sum
        // would change without anyone typing.
        UiHarness::click(editor, u"RzBitBtn6"_s);
        UiHarness::click(editor, u"RzBitBtn5"_s);
        UiHarness::settle();
        EXPECT_EQ(personsOf(num), expected);
        EXPECT_EQ(registers().constLast().mid(5, 2), (QStringList{u"1251.25"_s, u"1.75"_s}));
        list->leave();
        UiHarness::settle();
    }
}

// A copy takes the next number, the persons and sums of the register under the cursor and
// the payment details entered; the register copied stays; a second copy takes new details.
TEST_F(Dsv3Test, CopiesTheRegisterUnderNewPaymentDetails)
{
    const QList<QStringList> before = registers();
    auto* list = open();
    goTo(list, 1);
    UiHarness::click(list, u"RzBitBtn8"_s);
    EXPECT_TRUE(list->RzPanel3->isVisible());
    // The copy is made from the register under the cursor, so the grid is locked while the panel
    // is open and the user cannot move to another one.
    EXPECT_FALSE(list->DBGridEh1->isEnabled());
    EXPECT_FALSE(UiHarness::control(list, u"RzBitBtn2"_s)->isEnabled());
    for (const DetailCheck& check : kDetailChecks) {
        EXPECT_EQ(clickAndRead(list, u"RzBitBtn9"_s), check.message);
        EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(list, check.field));
        UiHarness::setText(list, check.field, check.field == u"RzEdit1"_s ? u"99"_s : u"02.03.2011"_s);
    }
    // The loop filled the last field after its refusal, so the same button now passes its checks
    // and the box shown is the confirmation.
    EXPECT_EQ(clickAndRead(list, u"RzBitBtn9"_s), u"Копия реестра сохранена."_s);
    EXPECT_FALSE(list->RzPanel3->isVisible());
    EXPECT_TRUE(list->DBGridEh1->isEnabled());
    EXPECT_EQ(counter(), QStringList{u"12"_s});
    EXPECT_EQ(registers().value(2), (QStringList{u"12"_s, u"2011-03-02"_s, u"99"_s, u"2011-03-02"_s,
                                                 u"2011-03-02"_s, u"300"_s, u"150"_s, u"false"_s}));
    // personsOf() leaves the number out, so equality means that the persons differ in nothing
    // else. The size check after it rules out two empty lists being equal.
    EXPECT_EQ(personsOf(12), personsOf(1));
    EXPECT_EQ(personsOf(1).size(), 2);
    EXPECT_EQ(registers().mid(0, 2), before) << "the register copied stays as it was";

    // The cursor is set again, so that the second copy is made from register 1 whatever row the
    // list stood on after the first.
    goTo(list, 1);
    UiHarness::click(list, u"RzBitBtn8"_s);
    EXPECT_TRUE(UiHarness::text(list, u"RzEdit1"_s).isEmpty()) << "the panel starts empty";
    for (const QString& date : {u"DBDateTimeEditEh2"_s, u"DBDateTimeEditEh1"_s, u"DBDateTimeEditEh3"_s})
        EXPECT_TRUE(UiHarness::control<DateEdit>(list, date)->isEmpty()) << date.toStdString();
    UiHarness::setText(list, u"RzEdit1"_s, u"100"_s);
    for (const QString& date : {u"DBDateTimeEditEh2"_s, u"DBDateTimeEditEh1"_s, u"DBDateTimeEditEh3"_s})
        UiHarness::setText(list, date, u"03.03.2011"_s);
    EXPECT_EQ(clickAndRead(list, u"RzBitBtn9"_s), u"Копия реестра сохранена."_s);
    // The second copy takes 13, so the counter advances by one for each copy.
    EXPECT_EQ(registers().value(3).mid(0, 3), (QStringList{u"13"_s, u"2011-03-03"_s, u"100"_s}));
    EXPECT_EQ(personsOf(13), personsOf(1));

    // "Отменить" only closes the panel.
    UiHarness::click(list, u"RzBitBtn8"_s);
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_FALSE(list->RzPanel3->isVisible());
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn2"_s)->isEnabled());
    EXPECT_EQ(registers().size(), 4);
    list->leave();
}

// With no register under the cursor there is nothing to copy: no panel, no number, no rows,
// whether the list was empty at the click or emptied while the panel was open.
TEST_F(Dsv3Test, ACopyWithoutARegisterIsRefusedAndTakesNoNumber)
{
    const QString nothing = u"Нет реестра для копирования."_s;
    const QList<QStringList> personsBefore = persons();
    auto* list = open();
    goTo(list, 1);
    UiHarness::click(list, u"RzBitBtn8"_s);
    UiHarness::setText(list, u"RzEdit1"_s, u"99"_s);
    // With every detail filled in, the missing register is the one thing left that can stop the
    // copy.
    for (const DetailCheck& check : kDetailChecks)
        if (check.field != u"RzEdit1"_s)
            UiHarness::setText(list, check.field, u"02.03.2011"_s);
    // The loop has no step, because each removal takes away the current row and the dataset moves
    // on. Rows are removed straight from the list's dataset, which leaves the persons where they
    // are.
    for (list->Dbf_dsv3->first(); !list->Dbf_dsv3->isEmpty();)
        list->Dbf_dsv3->remove();
    EXPECT_EQ(clickAndRead(list, u"RzBitBtn9"_s), nothing);
    // Comparing the whole list of boxes, not just the last, shows that the refusal was not
    // followed by another message.
    EXPECT_EQ(ui.boxes().texts(), QStringList{nothing}) << "no copy reported";
    EXPECT_FALSE(list->RzPanel3->isVisible());
    EXPECT_TRUE(list->DBGridEh1->isEnabled());

    // This time the button that opens the panel is clicked on an empty list, so the refusal must
    // come before the panel appears.
    EXPECT_EQ(clickAndRead(list, u"RzBitBtn8"_s), nothing);
    EXPECT_EQ(ui.boxes().texts(), QStringList{nothing});
    EXPECT_FALSE(list->RzPanel3->isVisible());
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn2"_s)->isEnabled());
    EXPECT_EQ(counter(), QStringList{u"11"_s});
    EXPECT_TRUE(registers().isEmpty());
    EXPECT_EQ(persons(), personsBefore);
    list->leave();
}

// Deleting takes exactly the register's persons, register 1 beside register 11; the marks
// choose what "Удалить помеченных" deletes, and none marked deletes nothing.
TEST_F(Dsv3Test, DeletesRegistersWithTheirPersons)
{
    auto* list = open();
    goTo(list, 1);
    ui.boxes().push(box::cancel);
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить данный реестр?"_s);
    EXPECT_EQ(registers().size(), 2);
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn4"_s);
    // Register 11 and its one person remain, although its number begins with the digit of the one
    // deleted.
    EXPECT_EQ(registers().value(0).value(0), u"11"_s);
    EXPECT_EQ(registers().size(), 1);
    EXPECT_EQ(persons().size(), 1);
    EXPECT_EQ(persons().value(0).value(0), u"11"_s);
    EXPECT_FALSE(list->Dbf_dsv3zl->isOpen());

    // Restores register 1, this time with a single person, so that two registers are there to be
    // marked. The list is then left and opened again, so it starts from the rows just added.
    registerRow(1, QDate(2011, 2, 1), u"15"_s, 300, 150, false);
    person(1, u"СИДОРОВ"_s, u"СИДОР"_s, u"СИДОРОВИЧ"_s, u"112-233-445 95"_s, 200, 100);
    list->leave();
    UiHarness::settle();
    list = open();
    const QString question = u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                             u"Вы действительно хотите удалить\rпомеченные реестры ДСВ-3?"_s;
    // Two answers are queued because two boxes follow each other: the question and then the count.
    // The first text is checked here and the last one is returned.
    const auto deleteMarked = [&] {
        ui.boxes().forgetShown();
        ui.boxes().push(box::accept);
        ui.boxes().push(box::accept);
        UiHarness::click(list, u"RzBitBtn11"_s);
        EXPECT_EQ(ui.boxes().texts().value(0), question);
        return ui.boxes().lastText();
    };
    // Register 11 is marked from the start, so a count of 0 shows that this button takes the marks
    // off. The other button marks both, and the noun in the message changes with the count.
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(deleteMarked(), u"Помеченные ДСВ-3 удалены\rв количестве: 0 форм."_s);
    EXPECT_EQ(registers().size(), 2);
    UiHarness::click(list, u"RzBitBtn5"_s);
    EXPECT_EQ(deleteMarked(), u"Помеченные ДСВ-3 удалены\rв количестве: 2 формы."_s);
    EXPECT_TRUE(registers().isEmpty());
    EXPECT_TRUE(persons().isEmpty());
    // On an empty list the register buttons do nothing.
    for (const QString& button : {u"RzBitBtn3"_s, u"RzBitBtn4"_s, u"RzBitBtn7"_s})
        UiHarness::click(list, button);
    EXPECT_EQ(openWindow<TfDsv3zl>(), nullptr);
    list->leave();
}

// "Печать" previews the register under the cursor: the employer's details, the payment order,
// its persons by name with their sums, the totals and the signers.
TEST_F(Dsv3Test, PrintsTheCurrentRegister)
{
    // Written to the settings before the list is opened, so that the form finds them when it is
    // printed. Each value is distinct, so each signer can be told apart on the page.
    const std::pair<QString, QString> rekviz[] = {
        {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},         {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
        {u"Ruk1_2_dol"_s, u"ГЛ. БУХГАЛТЕР"_s},  {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s},
        {u"Ruk2_dol"_s, u"УПРАВЛЯЮЩИЙ"_s},      {u"Ruk2_fio"_s, u"СЕМЁНОВ С.С."_s}};
    for (const auto& [key, value] : rekviz)
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    keepPreviews();
    auto* list = open();
    goTo(list, 1);
    UiHarness::click(list, u"RzBitBtn7"_s);
    EXPECT_TRUE(ui.boxes().texts().isEmpty()) << ui.boxes().lastText().toStdString();
    // Each entry of shown is one preview, itself a list with the text of its pages.
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(shown[0].size(), 1) << "one page";
    const QString page = shown[0][0];
    for (const auto& [key, value] : rekviz)
        EXPECT_TRUE(page.contains(value)) << key.toStdString();
    for (const QString& key : {u"Reg_num"_s, u"INN"_s, u"KPP"_s, u"NameK"_s}) {
        const QString value = base.databaseIni().readString(u"Rekviz"_s, key, QString());
        // The value must be non-empty as well, because contains() is true for an empty string and
        // the check would then pass on a page without it.
        EXPECT_TRUE(!value.isEmpty() && page.contains(value)) << key.toStdString();
    }
    EXPECT_FALSE(page.contains(u"БОРИСОВ"_s)) << "another register's person";
    const qsizetype antonov = page.indexOf(u"АНТОНОВ"_s);
    // indexOf() gives -1 for a missing name. Requiring antonov >= 0 covers АНТОНОВ, and if СИДОРОВ
    // were missing the comparison itself would fail.
    EXPECT_TRUE(antonov >= 0 && antonov < page.indexOf(u"СИДОРОВ"_s)) << page.toStdString();
    // 300.00 and 150.00 are the totals of the two sums, 200 + 100 and 100 + 50; 450.00 is both
    // together.
    for (const QString& text : {u"15"_s, u"31.01.2011"_s, u"01.02.2011"_s, u"112-233-445 95"_s, u"200.00"_s,
                                u"100.00"_s, u"50.00"_s, u"300.00"_s, u"150.00"_s, u"450.00"_s})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << '\n' << page.toStdString();
    list->leave();

    // The export window's "Печать пачек" prints each register's packet on the same form.
    ApplicationExportWindow* window = ApplicationWindowFixture::open(ApplicationKind::Dsv3);
    UiHarness::setText(window, u"RzSpinEdit1"_s, u"1"_s);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Drops the preview of the list's own printing, so the size checked below counts this click
    // alone.
    shown.clear();
    ui.boxes().push(box::all);
    UiHarness::click(window, u"RzBitBtn8"_s);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(shown[0].size(), 2) << "a page a register";
    for (const QString& printed : shown[0]) {
        for (const auto& [key, value] : rekviz)
            EXPECT_TRUE(printed.contains(value)) << key.toStdString();
    }
    // Each text must be on one of the two pages: БОРИСОВ belongs to register 11 and 450.00 is the
    // grand total of register 1, so persons and totals do not run over into the other register.
    EXPECT_EQ(shown[0].filter(u"БОРИСОВ"_s).size(), 1);
    EXPECT_EQ(shown[0].filter(u"450.00"_s).size(), 1);
    window->leave();
}

// A register being changed holds the keyboard over the list of registers: Tab and Space on
// every stop reach neither their marks nor their deletion, and the typed order number and the
// persons stay.
TEST_F(Dsv3Test, TheKeyboardGoesRoundARegisterAndNeverReachesTheList)
{
    auto* list = open();
    goTo(list, 1);
    TfDsv3zl* editor = openEditor(list, u"RzBitBtn3"_s);
    ASSERT_NE(editor, nullptr);
    // An unsaved change gives the keyboard round something to lose: a reset or a reload of the
    // editor would bring back 15.
    UiHarness::setText(editor, u"RzEdit1"_s, u"16"_s);
    typeRoundEditor(editor, u"RzStringGrid1"_s);
    ASSERT_EQ(openWindow<TfDsv3zl>(), editor);
    EXPECT_EQ(UiHarness::text(editor, u"RzEdit1"_s), u"16"_s);
    // Register 1 has two persons, so two rows mean that none was deleted or added on the way
    // round.
    EXPECT_EQ(gridRows(editor).size(), 2);
    UiHarness::click(editor, u"RzBitBtn1"_s);
    list->leave();
}

} // namespace
} // namespace vorn::test::dsv3_test

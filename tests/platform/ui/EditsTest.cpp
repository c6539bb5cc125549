/*
 * Checks the edit controls of a form by acting as its user: the tests put controls on one open
 * window, send them keys, clicks, pastes and focus changes, and read back their text, value, hints
 * and message boxes. The fixture lays the controls out, while the harness finds them by name,
 * types into them and keeps a list of the boxes shown. Work that waits for the event loop, such as
 * telling a wrong date, has happened only after settle(), so the order of action, settle and check
 * matters. An answer for an expected box is queued before the action that opens it. The last tests
 * tie controls to dataset fields and follow values from a row to the controls and back.
 */
#include "platform/data/MemDataset.h"
#include "platform/text/Dates.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldLimits.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/KeyboardScope.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace vorn::edits_test {
namespace {

using testing::UiHarness;

// Adds nothing to WorkingWindow, so what a test sees of focus and boxes comes from the base window
// and the controls put on it, not from this class.
class FormWindow : public WorkingWindow {
public:
    explicit FormWindow(QWidget* parent) : WorkingWindow(parent) {}
};

// Googletest builds a new fixture for each test, so a test starts with its own harness, an empty
// form and the first row free. The controls go to the form as their parent, and tests delete one
// only where they need it gone early.
class EditsTest : public ::testing::Test {
protected:
    template <class Control>
    Control* add(Control* control)
    {
        // Setting a parent hides a widget in Qt, so show() has to come after it. The parent also
        // takes ownership. The order of add() calls matters beyond the layout: the Enter tests
        // expect the focus to go from one added control to the one added after it.
        control->setParent(form);
        control->setGeometry(10, m_nextTop, 150, 22); // the room a form gives it, a row each
        // Rows start at 10, 40, 70 and so on; with a height of 22 they leave 8 pixels between
        // them, so a simulated click on one control cannot land on its neighbour.
        m_nextTop += 30;
        control->show();
        return control;
    }

    // Must stay above form: members are initialised in the order they are declared, and form is
    // opened through ui.
    UiHarness ui;
    FormWindow* form = ui.open<FormWindow>();

private:
    int m_nextTop = 10;
};

// maskedText() keeps the points and the unfilled positions, while date() is valid only when all
// the positions together name a day of the calendar. A half-typed date is therefore neither empty
// nor valid.
TEST_F(EditsTest, DateEditIsBlankUntilTypedAndReadsRealDatesOnly)
{
    auto* date = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    EXPECT_EQ(date->maskedText(), QStringLiteral("  .  .    "));
    EXPECT_TRUE(date->isEmpty());
    EXPECT_FALSE(date->date().isValid());

    // The control is found though its name is given in another case. Only digits are typed; the
    // points belong to the mask and are stepped over, so 01022010 fills 01.02.2010.
    UiHarness::setText(form, QStringLiteral("dbdatetimeediteh1"), QStringLiteral("01022010"));
    EXPECT_EQ(date->maskedText(), QStringLiteral("01.02.2010"));
    EXPECT_EQ(date->date(), QDate(2010, 2, 1));

    // setText() of the harness replaces what was there: the year 2010 typed before is gone,
    // leaving four blank positions after 31.02.
    UiHarness::setText(form, QStringLiteral("DBDateTimeEditEh1"), QStringLiteral("3102"));
    EXPECT_EQ(date->maskedText(), QStringLiteral("31.02.    "));
    EXPECT_FALSE(date->isEmpty());
    EXPECT_FALSE(date->date().isValid());

    date->setDate(QDate(2011, 12, 31));
    EXPECT_EQ(date->maskedText(), QStringLiteral("31.12.2011"));
    // An invalid QDate is the way to blank the edit, and brings back the same text a new edit
    // shows.
    date->setDate(QDate());
    EXPECT_EQ(date->maskedText(), DateEdit::blankText);
}

// A text typed into a date edit that is no real date is wrong, never "no date".
TEST_F(EditsTest, AWrongDateIsNeitherEmptyNorWritten)
{
    auto* date = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    // The written column is compared only for rows that are not wrong; for the others
    // writtenDate() has to throw, so their date is left at its default. An untouched edit is a
    // right answer meaning no date.
    const struct {
        QString typed;
        bool wrong;
        QDate written;
    } cases[] = {
        {QString(), false, QDate()},
        {QStringLiteral("29022024"), false, QDate(2024, 2, 29)},
        {QStringLiteral("31022020"), true, {}},
        {QStringLiteral("45131925"), true, {}},
        {QStringLiteral("29022023"), true, {}},
        // A year is typed whole: a short one is of no certain century.
        {QStringLiteral("120320"), true, {}},
        {QStringLiteral("1203202"), true, {}},
        {QStringLiteral("12032020"), false, QDate(2020, 3, 12)},
        {QStringLiteral("1203"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // type() goes on from the text already there, so without this the digits of one case would
        // run into those of the next.
        date->clear();
        UiHarness::type(date, c.typed);
        EXPECT_EQ(date->holdsWrongDate(), c.wrong);
        // The two states exclude each other. Code that took a wrong date for an empty one would
        // write no date over a stored one without a word.
        EXPECT_FALSE(date->isEmpty() && c.wrong);
        if (!c.wrong) {
            EXPECT_EQ(date->writtenDate(), c.written);
            continue;
        }
        // Written out instead of EXPECT_THROW because the text of the exception is checked as
        // well: it has to be the very message the user is shown. Reaching the line after
        // writtenDate() means that nothing was thrown.
        try {
            date->writtenDate();
            ADD_FAILURE() << "a wrong date was taken for writing";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), date->wrongDateMessage());
        }
    }
    // Rests on the last row of the table, 1203, still standing in the edit. The message drops the
    // blank positions of the year, so it ends at 12.03. and not in four blanks.
    EXPECT_EQ(date->wrongDateMessage(), QStringLiteral("Неверная дата: 12.03."));
}

// An edit takes no more than its field holds and says so where the user looks: at the key
// that fills it, at a refused key, and at a paste that is cut, in any line edit (a combo's too).
TEST_F(EditsTest, AFullFieldSaysSo)
{
    auto* name = add(new LineEdit(QStringLiteral("Edit1")));
    name->setMaxLength(5);
    auto* combo = add(new QComboBox);
    combo->setEditable(true);
    QLineEdit* typedIn = combo->lineEdit();
    typedIn->setMaxLength(3);
    const QString hint5 = QStringLiteral("Поле заполнено. Длина поля: 5");
    // The hint an action leaves in sight (a key hides any other).
    const auto hintAfter = [name](const std::function<void()>& action) {
        // The marker replaces any hint left by an earlier call, so a full-field text found after
        // the action was put there by that action. A marker that outlived the action would be
        // returned as "-" and fail the comparison.
        QToolTip::showText(name->mapToGlobal(QPoint()), QStringLiteral("-"), name);
        action();
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };

    EXPECT_EQ(hintAfter([name] { UiHarness::type(name, QStringLiteral("ABCD")); }), QString()) << "room left";
    // The fifth character is accepted and fills the limit of 5, so the hint comes with it and not
    // only with the sixth, which is refused in the next check.
    EXPECT_EQ(hintAfter([name] { UiHarness::type(name, QStringLiteral("E")); }), hint5);
    EXPECT_EQ(hintAfter([name] { UiHarness::type(name, QStringLiteral("F")); }), hint5) << "a refused key";
    EXPECT_EQ(name->text(), QStringLiteral("ABCDE"));

    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    EXPECT_EQ(hintAfter([typedIn] {
                  // Typing an empty string only moves the focus into the edit, a device used
                  // throughout these tests. The paste of five characters then meets a limit of 3
                  // and keeps the first three.
                  UiHarness::type(typedIn, QString());
                  UiHarness::key(typedIn, Qt::Key_V, Qt::ControlModifier);
              }),
              QStringLiteral("Поле заполнено. Длина поля: 3"))
        << "a paste cut";
    EXPECT_EQ(typedIn->text(), QStringLiteral("123"));

    // The keys of a list's edit come to the list, as a user types into it.
    typedIn->clear();
    // Here the keys are sent to the combo and not to its line edit, yet limit and hint must work
    // alike: ABC goes in, D is refused, and the number named is the 3 of the inner edit.
    EXPECT_EQ(hintAfter([combo] { UiHarness::type(combo, QStringLiteral("ABCD")); }),
              QStringLiteral("Поле заполнено. Длина поля: 3"));
    EXPECT_EQ(typedIn->text(), QStringLiteral("ABC"));
}

// A field's width holds an edit, or a list's, to no more than the field; a tighter limit stays.
TEST_F(EditsTest, AFieldWidthOnlyNarrowsALimit)
{
    auto* name = add(new LineEdit(QStringLiteral("Edit1")));
    auto* combo = add(new QComboBox);
    combo->setEditable(true);
    combo->lineEdit()->setMaxLength(3);
    // The smaller of the two limits wins. The line edit had no limit of its own set and comes down
    // to 50; the combo's edit keeps its 3, since a field of 100 would only widen it.
    limitToWidth(name, 50);
    limitToWidth(combo, 100);
    EXPECT_EQ(name->maxLength(), 50);
    EXPECT_EQ(combo->lineEdit()->maxLength(), 3);
}

// A birth date's edit refuses a day after today as a wrong date.
TEST_F(EditsTest, AFutureDateIsWrongWhereItIsRefused)
{
    // Fixes today so that the test gives the same result on whatever day it runs. The override is
    // not part of the fixture, so the guard takes it back when the scope ends, however the test is
    // left, and later tests do not see it.
    setTodayForTests(QDate(2026, 12, 17));
    const auto back = qScopeGuard([] { setTodayForTests(QDate()); });
    auto* birth = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    birth->setFutureRefused(true);
    auto* other = add(new DateEdit(QStringLiteral("DBDateTimeEditEh2")));
    // One day past the fixed today is the nearest date that must be refused. The second edit,
    // without the setting, takes the same digits, which shows that the refusal belongs to one edit
    // and not to dates in general.
    UiHarness::type(birth, QStringLiteral("18122026"));
    UiHarness::type(other, QStringLiteral("18122026"));
    EXPECT_TRUE(birth->holdsWrongDate());
    EXPECT_EQ(other->date(), QDate(2026, 12, 18));
    birth->clear();
    // Today itself is still allowed: the limit refuses only days after it.
    UiHarness::type(birth, QStringLiteral("17122026"));
    EXPECT_EQ(birth->date(), QDate(2026, 12, 17));
}

// A press that moves the focus off a wrong date is let end before the date is told: a box
// between press and release would swallow a click on "Выход", which must leave.
TEST_F(EditsTest, AWrongDateWaitsForTheClickThatLeftIt)
{
    auto* date = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    auto* other = add(new LineEdit(QStringLiteral("Edit1")));
    auto* exit = add(new QPushButton(QStringLiteral("Выход")));
    // The press has to move the focus, since losing the focus is what starts the check of the
    // date.
    exit->setFocusPolicy(Qt::StrongFocus);
    bool left = false;
    // Hiding the date stands for its window being left: by the time the delayed check runs, the
    // date is no longer in sight and must not be told.
    QObject::connect(exit, &QPushButton::clicked, form, [&left, date] {
        left = true;
        date->hide();
    });

    UiHarness::type(date, QStringLiteral("31022020"));
    // Press and release are sent apart, with a settle() between them, so that a report made too
    // early would get its chance to show. A single mouseClick would leave no room for it.
    QTest::mousePress(exit, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList()) << "nothing between press and release";
    QTest::mouseRelease(exit, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_TRUE(left);
    EXPECT_EQ(ui.boxes().texts(), QStringList()) << "the date left with its window is not told";

    // A click into another field tells the date once the click is over.
    date->show();
    // Focuses the date again without changing it; 31.02.2020 typed above is still in it, so the
    // next press once more leaves a wrong date.
    UiHarness::type(date, QString());
    // Queues the answer that closes the box. It must be in place before the release, because the
    // box opens while the events that follow it are handled.
    ui.boxes().push(0);
    QTest::mousePress(other, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    QTest::mouseRelease(other, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList{QStringLiteral("Неверная дата: 31.02.2020")});
    // After the box is closed the focus goes back to the date, although the user had clicked into
    // the other field.
    EXPECT_TRUE(date->hasFocus());
}

// Covers leaving by focus alone and leaving by a button that reports the date too. In both, one
// departure gives one box, and the focus ends on the date so that the user can correct it.
TEST_F(EditsTest, LeavingAWrongDateTellsItOnceAndComesBack)
{
    auto* date = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    auto* other = add(new LineEdit(QStringLiteral("Edit1")));
    auto* save = add(new QPushButton(QStringLiteral("Сохранить")));

    UiHarness::type(date, QStringLiteral("31022020"));
    ui.boxes().push(0);
    // Typing into the other edit takes the focus there first, and that is what leaves the date.
    // The report itself comes during the settle() after it.
    UiHarness::type(other, QStringLiteral("x"));
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList{QStringLiteral("Неверная дата: 31.02.2020")});
    EXPECT_TRUE(date->hasFocus());

    // A save that reports the date itself, as the editors' do, is not followed by a second report.
    QObject::connect(save, &QPushButton::clicked, form, [date] {
        // The handler tells the date and takes the focus back within the click. When the delayed
        // check comes round, the date holds the focus again, and nothing more is to be told.
        showMessage(date->wrongDateMessage());
        date->setFocus();
    });
    // Empties the list of boxes shown, so that the comparison below counts only what the click
    // brings. One answer is queued for the one box expected.
    ui.boxes().forgetShown();
    ui.boxes().push(0);
    QTest::mouseClick(save, Qt::LeftButton);
    UiHarness::settle();
    EXPECT_EQ(ui.boxes().texts(), QStringList{QStringLiteral("Неверная дата: 31.02.2020")});

    // Fixed or emptied, the date is left in silence.
    date->clear();
    UiHarness::type(other, QStringLiteral("y"));
    UiHarness::settle();
    // Still the single box of the save: leaving the emptied date has added none.
    EXPECT_EQ(ui.boxes().texts().size(), 1);
}

// Enter leaves a date as Tab does, whether it goes on to the next control or to where the
// window's own Enter handler sends it: a wrong or half-typed date is told as Tab tells it and
// keeps the focus; a right one moves on in silence.
TEST_F(EditsTest, EnterTellsAWrongDateAsTabDoesAndMovesOnFromARightOne)
{
    auto* plain = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    auto* next = add(new LineEdit(QStringLiteral("Edit1")));
    auto* sent = add(new DateEdit(QStringLiteral("DBDateTimeEditEh2")));
    auto* target = add(new LineEdit(QStringLiteral("Edit2")));
    // Gives the second date an Enter handler of its own, as a window may have. It moves the focus
    // in its own way, and a wrong date must be told and get the focus back all the same.
    QObject::connect(sent, &QLineEdit::returnPressed, form, [target] { target->setFocus(); });
    struct Case {
        QString keys;
        QString told; // empty: a right date
    };
    const Case cases[] = {
        {QStringLiteral("010219"), QStringLiteral("Неверная дата: 01.02.19")},
        {QStringLiteral("3102"), QStringLiteral("Неверная дата: 31.02.")},
        {QStringLiteral("31022010"), QStringLiteral("Неверная дата: 31.02.2010")},
        {QStringLiteral("01022019"), QString()},
    };
    // The boxes told after the key pressed on the date typed anew.
    const auto toldAfter = [this](DateEdit* date, const Case& c, Qt::Key key) {
        // Each run starts from an empty edit, so the Tab run and the Enter run of a case type the
        // same digits into the same state and their results can be compared.
        date->clear();
        UiHarness::type(date, c.keys);
        ui.boxes().forgetShown();
        // An answer is queued only where a box is due. One left unused would wait in the queue and
        // could close a box of a later case.
        if (!c.told.isEmpty())
            ui.boxes().push(0);
        UiHarness::key(date, key);
        UiHarness::settle();
        return ui.boxes().texts();
    };
    // Pairs each date with the control that should hold the focus after a right date: for plain
    // the next control in tab order, for sent the one its handler names.
    for (const auto& [date, after] : {std::pair<DateEdit*, QWidget*>{plain, next}, {sent, target}}) {
        for (const Case& c : cases) {
            const QString name = date->objectName() + u' ' + c.keys;
            // The Tab run comes first and serves as the measure. After the Enter run the focus is
            // looked at, so it is Enter that must have moved on or stayed.
            const QStringList byTab = toldAfter(date, c, Qt::Key_Tab);
            const QStringList byEnter = toldAfter(date, c, Qt::Key_Return);
            EXPECT_EQ(byEnter, c.told.isEmpty() ? QStringList() : QStringList{c.told}) << name.toStdString();
            EXPECT_EQ(byEnter, byTab) << name.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), c.told.isEmpty() ? after : date) << name.toStdString();
        }
    }
}

// firstWrongDate() has to tell two kinds of hidden edit apart: one on a tab page that is not
// current still counts, one on a hidden panel does not. Edits in sight are preferred to those on
// other pages.
TEST_F(EditsTest, AWrongDateIsLookedForOnEveryPageInSightFirstButNotOnAHiddenPanel)
{
    auto* pages = add(new QTabWidget);
    pages->resize(300, 200);
    auto* first = new DateEdit(QStringLiteral("DBDateTimeEditEh1"));
    auto* second = new DateEdit(QStringLiteral("DBDateTimeEditEh2"));
    pages->addTab(first, QStringLiteral("1"));
    pages->addTab(second, QStringLiteral("2"));
    auto* panel = add(new QFrame);
    auto* onPanel = new DateEdit(QStringLiteral("DBDateTimeEditEh3"), panel);
    // The edit is shown before its panel is hidden, so it is out of sight only through the panel.
    // That the search passes over it is thus due to the panel's state, not to the edit's own.
    onPanel->show();
    panel->hide();
    EXPECT_EQ(firstWrongDate(form), nullptr);

    onPanel->setText(QStringLiteral("31.02.2020"));
    EXPECT_EQ(firstWrongDate(form), nullptr) << "a panel not opened is not saved";
    // The second page is not the current one, so its edit is not visible either, yet it must be
    // found, unlike the one on the panel.
    second->setText(QStringLiteral("31.02.2020"));
    EXPECT_EQ(firstWrongDate(form), second) << "a page not shown is saved all the same";
    second->setEnabled(false);
    EXPECT_EQ(firstWrongDate(form), second) << "a disabled edit is written all the same";
    first->setText(QStringLiteral("45.13.1925"));
    EXPECT_EQ(firstWrongDate(form), first) << "the one in sight comes first";
    // Both pages now hold a wrong date. Turning to the second page changes the answer from first
    // to second, so the order follows what is in sight and not the order in which the pages were
    // added.
    pages->setCurrentIndex(1);
    EXPECT_EQ(firstWrongDate(form), second);
    panel->show();
    // The search covers only what lies under the widget it is given. Started at the panel, now
    // shown, it finds the panel's own date although the pages hold wrong ones too.
    EXPECT_EQ(firstWrongDate(panel), onPanel);
}

// Two readings of one state: displayText() puts an underscore in an unfilled position,
// maskedText() a blank. Code that compares or stores the text must use the second, which is also
// what componentText() returns.
TEST_F(EditsTest, MaskedEditShowsUnfilledPositionsAsPlaceholdersAndReadsThemAsBlanks)
{
    auto* snils = add(new MaskEdit(QStringLiteral("RzMaskEdit1"), QStringLiteral("999-999-999 99")));
    EXPECT_EQ(snils->displayText(), QStringLiteral("___-___-___ __"));
    EXPECT_EQ(snils->maskedText(), QStringLiteral("   -   -      "));
    EXPECT_EQ(componentText(snils), snils->maskedText());
    EXPECT_EQ(snils->emptyText(), snils->maskedText());
    EXPECT_TRUE(snils->isEmpty());

    UiHarness::type(snils, QStringLiteral("1234"));
    EXPECT_EQ(snils->displayText(), QStringLiteral("123-4__-___ __"));
    EXPECT_EQ(snils->maskedText(), QStringLiteral("123-4  -      "));

    // In this mask only 9 stands for a position. A and 0 have a meaning of their own in a
    // QLineEdit input mask, so handing the mask over to Qt unchanged would turn these two literals
    // into positions.
    auto* code = add(new MaskEdit(QStringLiteral("Code"), QStringLiteral("A9.0")));
    EXPECT_EQ(code->maskedText(), QStringLiteral("A .0")) << "letters and digits other than 9 are literals";
    // The digit lands behind the literal A, in the only position there is.
    UiHarness::type(code, QStringLiteral("7"));
    EXPECT_EQ(code->maskedText(), QStringLiteral("A7.0"));
}

// Typed keys are filtered one by one: a character that is no ASCII digit is dropped and the next
// digit takes the next free position. So in "123 456" the blank vanishes and 456 fills the second
// group.
TEST_F(EditsTest, MaskedEditTakesOnlyDigitsFromTheKeyboard)
{
    auto* snils = add(new MaskEdit(QStringLiteral("RzMaskEdit1"), QStringLiteral("999-999-999 99")));
    struct Case {
        const char16_t* typed;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"11223344595", u"112-233-445 95"},
        {u"112233445951", u"112-233-445 95"}, // nothing past the end
        {u"12 3", u"123-   -      "},         // a blank does not blank a position
        {u"12-3", u"123-   -      "},         // nor does "-" jump to the next group
        {u"123 456", u"123-456-      "},
        {u"1a2_3.x", u"123-   -      "},
        {u"١٢٣4", u"4  -   -      "},         // digits of another script
    };
    for (const Case& c : cases) {
        // The text is replaced, not continued, so the cases do not depend on their order.
        UiHarness::setText(form, QStringLiteral("RzMaskEdit1"), QString::fromUtf16(c.typed));
        EXPECT_EQ(snils->maskedText(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.typed).toStdString();
    }
}

// A paste is judged as a whole, unlike typing: one character that does not fit the mask where it
// would land refuses all of it. Dropping just that character would move the digits after it into
// wrong positions and give a number that looks right.
TEST_F(EditsTest, MaskedEditTakesAPasteOnlyWhenItFitsTheMask)
{
    auto* snils = add(new MaskEdit(QStringLiteral("RzMaskEdit1"), QStringLiteral("999-999-999 99")));
    const QString empty = snils->emptyText();
    struct Case {
        const char16_t* pasted;
        QString text;
    };
    const Case cases[] = {
        {u"123-456-789 64", QStringLiteral("123-456-789 64")},
        {u"12345678964", QStringLiteral("123-456-789 64")},     // the literals are skipped
        {u" 123-456-789 64\n", QStringLiteral("123-456-789 64")}, // copied with its line end
        {u"123-456", QStringLiteral("123-456-      ")},
        {u"12a45x789 64", empty},                               // no letter dropped, no digit moved
        {u"123 456 789 64", empty},                             // a blank where a "-" stands
        {u"123-45 -789 64", empty},                             // a blank in a digit position
        {u"123-456-789-64", empty},
        {u"123-456-789 645", empty},                            // longer than the mask
        {u"١٢٣-456-789 64", empty},
    };
    for (const Case& c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted);
        // Starts blank, so that a refused paste shows as the empty mask and cannot be taken for
        // the result of the case before.
        snils->clear();
        QGuiApplication::clipboard()->setText(pasted);
        // A paste goes in from the cursor, so the cursor is brought to the first position to give
        // the whole mask room.
        UiHarness::key(snils, Qt::Key_Home);
        UiHarness::key(snils, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(snils->maskedText(), c.text) << pasted.toStdString();
    }

    // From the cursor, over what stands there; a refused paste keeps the text.
    snils->setMaskedText(QStringLiteral("123-456-789 64"));
    // Position 4 is the first digit of the second group, after "123-". The three zeros replace 456
    // and leave the groups on both sides as they were.
    snils->setCursorPosition(4);
    EXPECT_TRUE(snils->pasteText(QStringLiteral("000")));
    EXPECT_EQ(snils->maskedText(), QStringLiteral("123-000-789 64"));
    // Position 12 starts the last group, which has room for two digits. Three do not fit, so
    // pasteText() returns false and not even the first two are taken.
    snils->setCursorPosition(12);
    EXPECT_FALSE(snils->pasteText(QStringLiteral("123")));
    EXPECT_EQ(snils->maskedText(), QStringLiteral("123-000-789 64"));
    // With a selection the paste starts at its beginning, so eleven digits fill the mask from the
    // first position whatever the cursor was before.
    snils->selectAll();
    EXPECT_TRUE(snils->pasteText(QStringLiteral("11223344595")));
    EXPECT_EQ(snils->maskedText(), QStringLiteral("112-233-445 95"));
}

TEST_F(EditsTest, MaskedEditPastesThroughItsContextMenuWithTheSameCheck)
{
    auto* snils = add(new MaskEdit(QStringLiteral("RzMaskEdit1"), QStringLiteral("999-999-999 99")));
    // The ASSERT macros need a function returning void, which this lambda is. A failed one leaves
    // only the lambda and not the test, so the checks after the call still run.
    const auto pasteFromMenu = [snils](const QString& clipboard) {
        QGuiApplication::clipboard()->setText(clipboard);
        // The event is sent straight to the edit. The menu must not block, because the lines below
        // look for it among the edit's children, pick the action by its caption and trigger it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), snils->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(snils, &event);
        auto* menu = snils->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Вставить"))
                paste = action;
        ASSERT_NE(paste, nullptr);
        ASSERT_TRUE(paste->isEnabled());
        paste->trigger();
        // The menu is closed and the events settled before the next call, because findChild()
        // takes a QMenu child it meets and should not be given the menu of the call before.
        menu->close();
        UiHarness::settle();
    };
    // The refused text comes first, into an empty edit, so that isEmpty() shows nothing of it was
    // taken.
    pasteFromMenu(QStringLiteral("12a45x789 64"));
    EXPECT_TRUE(snils->isEmpty());
    pasteFromMenu(QStringLiteral("123-456-789 64"));
    EXPECT_EQ(snils->maskedText(), QStringLiteral("123-456-789 64"));
    EXPECT_FALSE(snils->acceptDrops()) << "dropped text would pass the check";
}

// setMaskedText() takes text position by position, unlike a paste: a character that does not fit
// leaves its own position blank and the others stay in place. In "12A-456-789 6" the A becomes a
// gap, and the missing last digit a blank at the end.
TEST_F(EditsTest, MaskedEditKeepsEveryFilledPositionOfATextPutIntoIt)
{
    auto* snils = add(new MaskEdit(QStringLiteral("RzMaskEdit1"), QStringLiteral("999-999-999 99")));
    int changes = 0;
    QObject::connect(snils, &QLineEdit::textChanged, form, [&changes] { ++changes; });
    struct Case {
        const char16_t* put;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"123-456-789 64", u"123-456-789 64"},
        {u"123-45 -789 64", u"123-45 -789 64"}, // the gap stays where it is
        {u"   -   -    64", u"   -   -    64"},
        {u"12A-456-789 6", u"12 -456-789 6 "},
        {u"", u"   -   -      "},
        {u"   -   -      ", u"   -   -      "},
    };
    for (const Case& c : cases) {
        snils->setMaskedText(QString::fromUtf16(c.put));
        EXPECT_EQ(snils->maskedText(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.put).toStdString();
    }
    // Six texts are put in and five signals counted: the empty string of the fifth already gives
    // the blank mask, so the sixth, the same mask written out, changes nothing.
    EXPECT_EQ(changes, 5) << "a change is told once; putting in the same text tells nothing";
    // The text does change here, as the next check shows, yet the counter stays at 5. A program
    // can fill the edit this way without setting off its handlers.
    setComponentText(snils, QStringLiteral("112-233-445 95"));
    EXPECT_EQ(componentText(snils), QStringLiteral("112-233-445 95"));
    EXPECT_EQ(changes, 5) << "setComponentText runs no change handler";
}

TEST_F(EditsTest, NumberEditTakesCommaAsPointAndRejectsOtherText)
{
    auto* sum = add(new NumberEdit(QStringLiteral("RzSpinEdit2")));
    sum->setDecimals(2);
    sum->setRange(0, 99999999999.0);

    // The comma is turned into a point as it is typed, so text() holds 12.5 and value() can read
    // it.
    UiHarness::setText(form, QStringLiteral("RzSpinEdit2"), QStringLiteral("12,5"));
    EXPECT_EQ(sum->text(), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(sum->value(), 12.5);

    // Typing goes on after 12.5: the letter is refused and the 7 becomes the second decimal. The 1
    // typed next would be a third and is refused with the text unchanged.
    UiHarness::type(sum, QStringLiteral("a7"));
    EXPECT_EQ(sum->text(), QStringLiteral("12.57"));
    UiHarness::type(sum, QStringLiteral("1"));
    EXPECT_EQ(sum->text(), QStringLiteral("12.57")) << "no third decimal";

    sum->setText(QString());
    EXPECT_DOUBLE_EQ(sum->value(), 0.0) << "empty text reads as 0";
}

TEST_F(EditsTest, NumberEditLimitsAndRoundsValuesPutIntoIt)
{
    auto* sum = add(new NumberEdit(QStringLiteral("Sum")));
    sum->setDecimals(2);
    sum->setRange(0, 99999999999.0);
    struct Case {
        double put;
        const char16_t* shown;
    };
    // 0.125 is exact in binary, so it is a true half: it goes up to 0.13, where rounding half to
    // even would give 0.12. -5 is raised to the lower bound 0 and 123456789012 brought down to the
    // upper one.
    const Case cases[] = {{0.125, u"0.13"}, {-5, u"0.00"}, {123456789012.0, u"99999999999.00"}, {7, u"7.00"}};
    for (const Case& c : cases) {
        sum->setValue(c.put);
        EXPECT_EQ(sum->text(), QString::fromUtf16(c.shown)) << c.put;
    }

    auto* donation = add(new NumberEdit(QStringLiteral("Don")));
    donation->setDecimals(2);
    // A negative lower bound lets a minus value through, so -100 keeps its sign, where the edit
    // above would have shown 0.00.
    donation->setRange(-9999999999.0, 99999999999.0);
    donation->setValue(-100);
    EXPECT_EQ(donation->text(), QStringLiteral("-100.00"));
}

TEST_F(EditsTest, SpinArrowsStayInRangeWhileTypedValuesAreNotForced)
{
    auto* period = add(new NumberEdit(QStringLiteral("RzSpinEdit1")));
    period->setRange(0, 4);
    period->setValue(3);

    UiHarness::key(period, Qt::Key_Up);
    EXPECT_EQ(period->text(), QStringLiteral("4"));
    // The arrow at the upper bound does nothing; it neither passes 4 nor wraps round to 0.
    UiHarness::key(period, Qt::Key_Up);
    EXPECT_EQ(period->text(), QStringLiteral("4"));
    UiHarness::key(period, Qt::Key_Down);
    EXPECT_EQ(period->text(), QStringLiteral("3"));

    // 9 lies beyond the maximum of 4, but while the edit is being typed in, text and value are
    // left alone. A bound applied at once could get in the way of a number only half typed.
    UiHarness::setText(form, QStringLiteral("RzSpinEdit1"), QStringLiteral("9"));
    EXPECT_EQ(period->value(), 9);
    UiHarness::type(period, QStringLiteral("."));
    EXPECT_EQ(period->text(), QStringLiteral("9")) << "whole numbers only";
}

// Without this a digit typed on entry would join the 0 already there. Only the edit with the
// setting is emptied, and only when its value is zero; other numbers stay.
TEST_F(EditsTest, EnteringAZeroNumberEmptiesItForTyping)
{
    auto* sum = add(new NumberEdit(QStringLiteral("Sum")));
    auto* other = add(new NumberEdit(QStringLiteral("Other")));
    sum->setDecimals(2);
    sum->setEmptyZeroOnEntry(true);
    sum->setValue(0);
    other->setValue(0);

    UiHarness::type(sum, QString());
    EXPECT_EQ(sum->text(), QString());
    UiHarness::type(other, QString());
    EXPECT_EQ(other->text(), QStringLiteral("0"));

    sum->setValue(5);
    // The focus must first be elsewhere, since the emptying happens on entry. The second type()
    // then enters sum anew, this time with 5 in it.
    UiHarness::type(other, QString());
    UiHarness::type(sum, QString());
    EXPECT_EQ(sum->text(), QStringLiteral("5.00"));
}

// A cell reports a change only when its text really differs, and hands the wheel on as a signal,
// so that a turn of the wheel over it cannot alter a number.
TEST_F(EditsTest, CellEditHoldsWholeNumbersSignalsChangesOnlyAndIgnoresTheWheel)
{
    auto* cell = add(new CellEdit(QStringLiteral("S_100_3")));
    cell->setRange(-999999999, 99999999999.0);
    QStringList signalled;
    QList<int> turns;
    QObject::connect(cell, &NumberEdit::textChanged, [&](const QString& text) { signalled << text; });
    QObject::connect(cell, &CellEdit::wheelTurned, [&](int delta) { turns << delta; });

    // Four values, two signals. The second equals the first; the third is above the maximum and
    // comes down to the same 99999999999; the fourth is below the minimum and becomes -999999999,
    // the only other change.
    cell->setWholeValue(99999999999);
    cell->setWholeValue(99999999999);
    cell->setWholeValue(123456789012);
    cell->setWholeValue(-5000000000);
    EXPECT_EQ(signalled, (QStringList{QStringLiteral("99999999999"), QStringLiteral("-999999999")}));
    EXPECT_EQ(cell->wholeValue(), -999999999);

    cell->setWholeValue(0);
    UiHarness::type(cell, QStringLiteral("42"));
    EXPECT_EQ(cell->text(), QStringLiteral("42")) << "the 0 was emptied on entry";

    // A wheel event with a vertical angle of -120, one notch towards the user on a common mouse.
    // It must be accepted, or Qt would offer it to the parent as well.
    QWheelEvent wheel(QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cell, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(cell->text(), QStringLiteral("42"));
    EXPECT_EQ(turns, QList<int>{-120});

    auto* share = add(new CellEdit(QStringLiteral("S_423_3")));
    share->setDecimals(5);
    share->setRange(0, 99999999999.0);
    // Six decimals are put in where five are kept, so the last one rounds the number up to
    // 166.66667.
    share->setValue(166.666666);
    EXPECT_EQ(share->text(), QStringLiteral("166.66667"));
}

// Left, a number edit shows what its value is: an empty or malformed text its minimum (or 0),
// a number beyond the range the nearer bound, a number with decimals all of them.
TEST_F(EditsTest, ANumberIsCompletedOnLeaving)
{
    auto* other = add(new NumberEdit(QStringLiteral("Other")));
    struct Case {
        int decimals;
        double minimum, maximum;
        const char16_t* typed;
        const char16_t* shown;
    };
    // An empty text and a lone "-" part ways: with a range from -999999999 the first gives 0,
    // since the range holds it, the second the minimum. Equal bounds of 0 and 0 mean no range, so
    // there 12.3 is only given its five decimals and is not pulled to 0.
    const Case cases[] = {
        {0, 0, 99999999999.0, u"", u"0"},
        {0, 1, 99, u"", u"1"},                        // a positive minimum
        {0, -999999999, 99999999999.0, u"", u"0"},    // 0 where the range holds it
        {0, -999999999, 99999999999.0, u"-", u"-999999999"},
        {2, 0, 99999999999.0, u"", u"0.00"},
        {2, 0, 99999999999.0, u".", u"0.00"},
        {0, 0, 0, u"", u"0"},                         // no range
        {0, 0, 99999999999.0, u"15", u"15"},
        {2, 0, 99999999999.0, u"10000", u"10000.00"},
        {2, 0, 99999999999.0, u"5.5", u"5.50"},
        {5, 0, 0, u"12.3", u"12.30000"},              // decimals without a range
        {0, 1, 99, u"150", u"99"},
        {0, 1, 99, u"0", u"1"},
        {0, -999999999, 99999999999.0, u"-5000000000", u"-999999999"},
        {2, 0, 99999999999.0, u"123456789012", u"99999999999.00"},
        {0, 0, 0, u"123456789012345", u"123456789012345"}, // no range to pull it back
    };
    for (const Case& c : cases) {
        auto* cell = add(new CellEdit(QStringLiteral("Cell")));
        cell->setDecimals(c.decimals);
        cell->setRange(c.minimum, c.maximum);
        // Gives the cell an earlier value that no case expects. A cell that fell back to its last
        // good number on leaving, as Qt's spin boxes can, would show the 7 and fail.
        cell->setValue(7);
        QStringList seenOnLeaving;
        // Reads the text inside the signal: the number must be completed before editingFinished
        // goes out, or a window's handler would still read what was typed. The list must hold
        // exactly one entry, so the signal may come only once.
        QObject::connect(cell, &QAbstractSpinBox::editingFinished, [&] { seenOnLeaving << cell->text(); });
        // The cell is entered first and emptied afterwards, so that what entering does to a number
        // is over before the text of the case is typed.
        UiHarness::type(cell, QString());
        cell->setText(QString());
        UiHarness::type(cell, QString::fromUtf16(c.typed));
        UiHarness::type(other, QString());
        const QString shown = QString::fromUtf16(c.shown);
        EXPECT_EQ(cell->text(), shown) << c.minimum << " typed " << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(seenOnLeaving, QStringList{shown}) << "the window's leave handler reads the number";
        // The connected lambda refers to a list that ends with this turn of the loop, so the cell
        // must not live on to signal after it.
        delete cell;
    }

    auto* year = add(new NumberEdit(QStringLiteral("Year")));
    year->setRange(0, 9999);
    // Turns off only the filling of an empty text. The range still holds on leaving, as 12345
    // becoming 9999 shows.
    year->setFilledOnLeaving(false);
    UiHarness::type(year, QString());
    UiHarness::type(other, QString());
    EXPECT_EQ(year->text(), QString()) << "a field whose empty text means none stays empty";
    UiHarness::type(year, QStringLiteral("12345"));
    UiHarness::type(other, QString());
    EXPECT_EQ(year->text(), QStringLiteral("9999"));
}

TEST_F(EditsTest, AWholeNumberRefusesASeparatorTypedOrPasted)
{
    struct Case {
        int decimals;
        const char16_t* typed;
        const char16_t* pasted;
        const char16_t* shown;
        // Asks for the hint to be in sight; where it is false the hint is not looked at.
        bool hinted;
    };
    // In "100.5-7" the point starts the refusal and the 5 is swallowed. The minus ends it without
    // entering the text, and the 7 joins on: 1007.
    const Case cases[] = {
        {0, u"100.", nullptr, u"100", true},
        {0, u"100,", nullptr, u"100", true},
        {0, u"100.55", nullptr, u"100", true}, // the digits after it join no whole part
        {0, u"100,55", nullptr, u"100", true},
        {0, u"100.5-7", nullptr, u"1007", false}, // another key ends the refusal
        {0, u"1", u"100.55", u"1", true},       // refused whole, never 10055
        {0, u"1", u"100,55", u"1", true},
        {0, u"1", u"00", u"100", false},
        {2, u"100,", nullptr, u"100.", false},
        {2, u"100.55", nullptr, u"100.55", false},
        {2, u"1", u"00.55", u"100.55", false},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.decimals) + " " + QString::fromUtf16(c.typed).toStdString();
        auto* cell = add(new CellEdit(QStringLiteral("Cell")));
        cell->setDecimals(c.decimals);
        cell->setRange(0, 99999999999.0);
        cell->setText(QString());
        UiHarness::type(cell, QString::fromUtf16(c.typed));
        // Rows without a pasted text test the typing alone. In the others the paste goes in after
        // the typed 1, so 00 makes 100, and with two decimals 00.55 makes 100.55.
        if (c.pasted != nullptr) {
            QGuiApplication::clipboard()->setText(QString::fromUtf16(c.pasted));
            UiHarness::key(cell, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(cell->text(), QString::fromUtf16(c.shown)) << label;
        if (c.hinted) {
            EXPECT_TRUE(QToolTip::isVisible()) << label;
            EXPECT_EQ(QToolTip::text(), NumberEdit::wholeNumberHint) << label;
        }
        delete cell;
    }
}

// Follows the end of the refusal: losing the focus and Backspace lift it, a modifier pressed alone
// does not.
TEST_F(EditsTest, AWholeNumberTakesDigitsAgainOnceTheRefusedSeparatorIsLeftBehind)
{
    auto* cell = add(new CellEdit(QStringLiteral("Cell")));
    auto* other = add(new CellEdit(QStringLiteral("Other")));
    cell->setRange(0, 99999999999.0);

    UiHarness::type(cell, QStringLiteral("100.55"));
    UiHarness::type(other, QString());
    EXPECT_EQ(cell->wholeValue(), 100);
    // Puts the cursor behind the 100, so that the 5 is added at the end and gives 1005.
    UiHarness::key(cell, Qt::Key_End);
    UiHarness::type(cell, QStringLiteral("5"));
    EXPECT_EQ(cell->text(), QStringLiteral("1005")) << "leaving the cell";

    cell->setText(QString());
    UiHarness::type(cell, QStringLiteral("100.55"));
    // Shift arrives as a key press of its own. If it lifted the refusal, the 5 after it would be
    // taken and the text would read 1005.
    UiHarness::key(cell, Qt::Key_Shift);
    UiHarness::type(cell, QStringLiteral("5"));
    EXPECT_EQ(cell->text(), QStringLiteral("100")) << "a bare modifier is no other key";
    // Backspace does its usual work and lifts the refusal as well: 100 becomes 10, and the 5 typed
    // next makes it 105.
    UiHarness::key(cell, Qt::Key_Backspace);
    UiHarness::type(cell, QStringLiteral("5"));
    EXPECT_EQ(cell->text(), QStringLiteral("105")) << "Backspace";
}

TEST_F(EditsTest, CodedComboSelectsByCode)
{
    // An item has a shown text and a code. The user picks by the text, the program reads and sets
    // the code, so either way of choosing must leave the two in step.
    auto* kind = add(new CodeComboBox(QStringLiteral("RzComboBox3")));
    kind->addCoded(QStringLiteral("ИСХОДНАЯ"), QStringLiteral("ИСХД"));
    kind->addCoded(QStringLiteral("КОРРЕКТИРУЮЩАЯ"), QStringLiteral("КОРР"));
    kind->addCoded(QStringLiteral("ОТМЕНЯЮЩАЯ"), QStringLiteral("ОТМН"));

    EXPECT_TRUE(kind->selectCode(QStringLiteral("КОРР")));
    EXPECT_EQ(kind->currentText(), QStringLiteral("КОРРЕКТИРУЮЩАЯ"));
    EXPECT_EQ(kind->code(), QStringLiteral("КОРР"));

    UiHarness::setText(form, QStringLiteral("RzComboBox3"), QStringLiteral("ОТМЕНЯЮЩАЯ"));
    EXPECT_EQ(kind->code(), QStringLiteral("ОТМН"));

    // An unknown code clears the choice as well as returning false. Keeping the item chosen before
    // would let a code be stored that was never in the data.
    EXPECT_FALSE(kind->selectCode(QStringLiteral("XXXX")));
    EXPECT_EQ(kind->code(), QString());
}

TEST_F(EditsTest, LineEditUpperCasesAndFiltersTypedCharacters)
{
    auto* name = add(new LineEdit(QStringLiteral("RzEdit1")));
    name->setUpperCase(true);
    UiHarness::type(name, QStringLiteral("иванов ёж"));
    EXPECT_EQ(name->text(), QStringLiteral("ИВАНОВ ЁЖ"));
    name->clear();
    // insert() sends no key events, so a conversion made only on key presses would miss it.
    name->insert(QStringLiteral("paste"));
    EXPECT_EQ(name->text(), QStringLiteral("PASTE")) << "pasted text is converted too";

    auto* code = add(new LineEdit(QStringLiteral("Code")));
    code->setAllowedCharacters(QStringLiteral("0123456789"));
    code->setMaxLength(3);
    // The letter, the minus and the blank are dropped, which leaves 6431. The limit of 3 counts
    // only what was let in, so the text is 643.
    UiHarness::type(code, QStringLiteral("6a4-3 1"));
    EXPECT_EQ(code->text(), QStringLiteral("643"));
    // Backspace is not among the allowed characters, yet the filter must let it through, or the
    // edit could not be corrected.
    UiHarness::key(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), QStringLiteral("64"));
}

// A paste gives only what typing could give: control characters are dropped, tabs and line
// ends become one blank, and the cursor stays after the pasted text.
TEST_F(EditsTest, LineEditDropsControlCharactersFromAPaste)
{
    auto* name = add(new LineEdit(QStringLiteral("RzEdit1")));
    struct Case {
        QString pasted;
        QString text;
    };
    // A carriage return with its line feed gives one blank, not two. In the last row the
    // zero-width space and the noncharacter U+FFFF go, while the character beyond the basic plane,
    // two QChars long, must not be torn apart.
    const Case cases[] = {
        {QStringLiteral("Ив\x01ан\x1Fов\x7F"), QStringLiteral("Иванов")},
        {QStringLiteral("Иван\tПетрович\r\nСидоров"), QStringLiteral("Иван Петрович Сидоров")},
        {QStringLiteral("а\u200Bб\uFFFF\U0001F600"), QStringLiteral("аб\U0001F600")},
    };
    for (const Case& c : cases) {
        // The brackets, with the cursor between them, show that the text on both sides of a paste
        // survives. setText() also resets the modified flag, so isModified() below is true only
        // because of the paste.
        name->setText(QStringLiteral("[]"));
        name->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(c.pasted);
        UiHarness::key(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), u'[' + c.text + u']') << c.pasted.toStdString();
        // The bracket in front adds one, and size() counts UTF-16 units: the last case has two
        // letters and a pair, so the cursor stands at 5.
        EXPECT_EQ(name->cursorPosition(), c.text.size() + 1) << c.pasted.toStdString();
        EXPECT_TRUE(name->isModified());
    }

    name->setUpperCase(true);
    name->clear();
    name->insert(QStringLiteral("ив\x02анов"));
    EXPECT_EQ(name->text(), QStringLiteral("ИВАНОВ"));

    // A value put in by the program is shown as it is.
    name->setText(QStringLiteral("a\x01b"));
    EXPECT_EQ(name->text(), QStringLiteral("a\x01b"));
}

TEST_F(EditsTest, EnterMovesToTheNextControlThatTakesFocus)
{
    auto* first = add(new LineEdit(QStringLiteral("First")));
    auto* skipped = add(new LineEdit(QStringLiteral("Skipped")));
    auto* sum = add(new NumberEdit(QStringLiteral("Sum")));
    auto* kind = add(new CodeComboBox(QStringLiteral("Kind")));
    // Lies between first and sum, so Enter on first has to step over it to reach a control that
    // can take the focus.
    skipped->setEnabled(false);
    // The casts bring the three pointers to one type, without which the list in braces could not
    // be deduced. The disabled edit is left out, as it gets no keys.
    for (QWidget* control : {static_cast<QWidget*>(first), static_cast<QWidget*>(sum), static_cast<QWidget*>(kind)})
        moveFocusOnEnter(control);

    UiHarness::type(first, QStringLiteral("x"));
    UiHarness::key(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), sum);
    // Key_Enter is the key of the number pad and Key_Return the main one; both must move the
    // focus.
    UiHarness::key(sum, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), kind);
    EXPECT_EQ(first->text(), QStringLiteral("x"));
}

// A panel laid over the form holds the keyboard: Enter goes round its own controls, after its
// last its first, never to one of the form beneath or after it.
TEST_F(EditsTest, EnterGoesRoundAPanelHoldingTheKeyboard)
{
    // One edit is added before the panel and one after it, so a focus leaving the panel in either
    // direction would have somewhere to land and be noticed.
    add(new LineEdit(QStringLiteral("Beneath")));
    auto* panel = add(new QFrame);
    auto* first = new LineEdit(QStringLiteral("First"), panel);
    auto* last = new NumberEdit(QStringLiteral("Last"), panel);
    first->setGeometry(0, 0, 70, 22);
    last->setGeometry(80, 0, 70, 22);
    add(new LineEdit(QStringLiteral("After")));
    // Makes the panel the limit for moving the focus. Without it, Enter on the last control would
    // go on to the edit added after the panel.
    holdKeyboard(panel);
    for (QWidget* control : {static_cast<QWidget*>(first), static_cast<QWidget*>(last)}) {
        // The panel was already visible when these children were made, and Qt keeps such children
        // hidden until they are shown; a hidden control takes no focus.
        control->show();
        moveFocusOnEnter(control);
    }

    UiHarness::type(first, QStringLiteral("x"));
    UiHarness::key(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), last);
    // Past the last control the round starts again at the first.
    UiHarness::key(last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// Takes one row through the whole cycle: bind, load, change by typing, store and clear. changed()
// is measured against the last load() or clear(), so it is false straight after either.
TEST_F(EditsTest, FieldBindingLoadsStoresAndSeesChanges)
{
    auto* family = add(new LineEdit(QStringLiteral("Edit_fam")));
    auto* birth = add(new DateEdit(QStringLiteral("DBDateTimeEditEh1")));
    auto* tabnum = add(new NumberEdit(QStringLiteral("RzNumericEdit1")));
    auto* kind = add(new CodeComboBox(QStringLiteral("RzComboBox3")));
    kind->addCoded(QStringLiteral("ИСХОДНАЯ"), QStringLiteral("ИСХД"));
    kind->addCoded(QStringLiteral("КОРРЕКТИРУЮЩАЯ"), QStringLiteral("КОРР"));
    auto* dismissed = add(new QCheckBox(QStringLiteral("Сотрудник уволен:")));
    dismissed->setObjectName(QStringLiteral("RzCheckBox2"));
    int handled = 0;
    QObject::connect(family, &QLineEdit::textChanged, form, [&handled] { ++handled; });

    // One field for each kind of control bound below: text, date, whole number, coded choice and
    // flag. The coded field holds the four-letter code and not the long text the combo shows.
    MemDataset row({{QStringLiteral("family"), FieldType::String, 35, 0, {}},
                    {QStringLiteral("d_birth"), FieldType::Date, 8, 0, {}},
                    {QStringLiteral("tabnum"), FieldType::Integer, 9, 0, {}},
                    {QStringLiteral("tip_sved"), FieldType::String, 4, 0, {}},
                    {QStringLiteral("uvol"), FieldType::Logical, 1, 0, {}}});
    row.setRows({{QStringLiteral("ИВАНОВ"), QDate(1970, 5, 1), 12, QStringLiteral("КОРР"), true}});

    FieldBinding fields(form);
    fields.bind(QStringLiteral("edit_fam"), QStringLiteral("family"));
    fields.bind(QStringLiteral("DBDateTimeEditEh1"), QStringLiteral("d_birth"));
    fields.bind(QStringLiteral("RzNumericEdit1"), QStringLiteral("tabnum"));
    fields.bind(QStringLiteral("RzComboBox3"), QStringLiteral("tip_sved"));
    fields.bind(dismissed, QStringLiteral("uvol"));
    // No control of that name is on the form, and the mistake comes out at bind time and not at a
    // later load or store.
    EXPECT_THROW(fields.bind(QStringLiteral("Edit_nam"), QStringLiteral("name")), std::logic_error);

    fields.load(row);
    EXPECT_EQ(family->text(), QStringLiteral("ИВАНОВ"));
    EXPECT_EQ(birth->maskedText(), QStringLiteral("01.05.1970"));
    EXPECT_EQ(tabnum->value(), 12);
    EXPECT_EQ(kind->currentText(), QStringLiteral("КОРРЕКТИРУЮЩАЯ"));
    EXPECT_TRUE(dismissed->isChecked());
    EXPECT_EQ(handled, 0) << "loading runs no change handler";
    EXPECT_FALSE(fields.changed());

    UiHarness::setText(form, QStringLiteral("Edit_fam"), QStringLiteral("ИВАНОВА"));
    UiHarness::setText(form, QStringLiteral("RzNumericEdit1"), QStringLiteral("40"));
    EXPECT_TRUE(fields.changed());
    // The row has to be in edit state before store() writes into it, and post() then keeps what
    // was written.
    row.edit();
    fields.store(row);
    row.post();
    EXPECT_EQ(row.asString(QStringLiteral("family")), QStringLiteral("ИВАНОВА"));
    // The edit works with fractions too, so its value must be made a 64-bit whole number on the
    // way into an integer field.
    EXPECT_EQ(row.value(QStringLiteral("tabnum")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(row.asInteger(QStringLiteral("tabnum")), 40);
    // The date and the code were not touched, and store() must give them back as they were loaded.
    EXPECT_EQ(row.asDate(QStringLiteral("d_birth")), QDate(1970, 5, 1));
    EXPECT_EQ(row.asString(QStringLiteral("tip_sved")), QStringLiteral("КОРР"));

    // A wrong date stops the store before the row takes it as no date.
    UiHarness::setText(form, QStringLiteral("DBDateTimeEditEh1"), QStringLiteral("31022020"));
    row.edit();
    EXPECT_THROW(fields.store(row), std::runtime_error);
    // Gives up the edit that the failed store left open. The row then still has the birth date of
    // the first store.
    row.cancel();
    EXPECT_EQ(row.asDate(QStringLiteral("d_birth")), QDate(1970, 5, 1));

    fields.clear();
    EXPECT_TRUE(family->text().isEmpty());
    EXPECT_TRUE(birth->isEmpty());
    // No item is chosen after clear(); falling back to the first one would look like a choice the
    // user had made.
    EXPECT_EQ(kind->currentIndex(), -1);
    EXPECT_FALSE(dismissed->isChecked());
    EXPECT_FALSE(fields.changed());
}

// A flag kept in a number field (1 set, 0 or blank not): only 1 ticks the box, and the box
// stores 1 or 0.
TEST_F(EditsTest, ACheckBoxOverANumberFieldTicksOnlyForOne)
{
    auto* additional = add(new QCheckBox(QStringLiteral("Дополнительный тариф")));
    MemDataset rows({{QStringLiteral("doptarif"), FieldType::Integer, 1, 0, {}}});
    // Three rows: the value that ticks, a number that is not zero yet must not tick, and a field
    // without a value.
    rows.setRows({{1}, {2}, {QVariant()}});
    FieldBinding fields(form);
    fields.bind(additional, QStringLiteral("doptarif"));

    const bool ticked[] = {true, false, false};
    // The first row is current once the rows are set, so each turn loads a row and then moves on,
    // in step with the table of expected ticks.
    for (const bool expected : ticked) {
        fields.load(rows);
        EXPECT_EQ(additional->isChecked(), expected) << rows.recNo();
        rows.next();
    }
    // The loop has moved past the rows, so the dataset goes back to the first, which holds 1,
    // before it is edited.
    rows.first();
    rows.edit();
    additional->setChecked(false);
    fields.store(rows);
    // An unticked box writes the number 0 over the stored 1, and does not leave the field without
    // a value. The second store overwrites it with 1 within the same edit, before post().
    EXPECT_EQ(rows.value(QStringLiteral("doptarif")), QVariant(qint64(0)));
    additional->setChecked(true);
    fields.store(rows);
    EXPECT_EQ(rows.value(QStringLiteral("doptarif")), QVariant(qint64(1)));
    rows.post();
}

} // namespace
} // namespace vorn::edits_test

/*
 * Checks how the message boxes size and place themselves, and which result each answer or key
 * gives. Most tests queue an answer in the harness first, so that exec() ends without a user; the
 * keyboard test removes the responder and sends key events to the running box. A box is one shared
 * instance, so its message and geometry stay from one showing to the next, and measurements are
 * read after exec() has returned.
 */
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "tests/support/ui/UiHarness.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/boxes/Warning.h"
#include "foundation/boxes/Warning2.h"
#include "foundation/boxes/Warning3.h"
#include "foundation/boxes/Warning4.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace vorn::boxes_test {
namespace {

using testing::UiHarness;

// An odd width gives a half pixel, as 131 / 2.0 = 65.5, so the expected positions need a rounding
// rule; the cast alone would simply cut the fraction off.
int roundInt(double x)
{
    return static_cast<int>(roundHalfEven(x));
}

class BoxesTest : public ::testing::Test {
protected:
    // Shows the box through the answer queue, so that it lays itself out for the message.
    static int show(AutoSizedBox* box, UiHarness& harness, const QString& message)
    {
        // The answer has to be waiting before exec() runs, because nothing here presses a key or a
        // button to end the box.
        harness.boxes().push(1);
        box->Message = message;
        return box->exec();
    }

    // Runs the box's own modal loop and presses the keys on whatever has the focus.
    static int pressKeys(WarningBox* box, const QList<Qt::Key>& keys)
    {
        // With no responder set, exec() waits for real input. The responder is not put back here,
        // so a test that also needs queued answers has to use them before this call.
        setBoxResponder({});
        box->Message = QStringLiteral("Вопрос?");
        // exec() blocks, so the keys are posted beforehand: the zero timer fires once the modal
        // loop is turning. The box is the timer's context object, so the callback is dropped if
        // the box is destroyed.
        QTimer::singleShot(0, box, [box, keys] {
            for (const Qt::Key key : keys) {
                // The focus is looked up anew for each key, so that after Tab the following Return
                // reaches the newly focused button.
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                UiHarness::key(target, key);
            }
            // Without this a box that ignores the keys would keep the test in exec() forever. -1
            // is the value the cases below expect for "still open".
            if (box->isVisible()) // no key ended it
                box->done(-1);
        });
        return box->exec();
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own harness, host
    // window and answer queue.
    UiHarness ui;
};

TEST_F(BoxesTest, HeightFollowsTheNumberOfLines)
{
    // A line takes 16 pixels of label, with \r as the line break. Three and four lines give a box
    // of label + 70 (48 + 70 = 118, 64 + 70 = 134), while one and two lines both give 120. The
    // buttons start 40 above the bottom edge: 120 - 40 = 80, 118 - 40 = 78.
    struct Case {
        QString message;
        int labelHeight;
        int boxHeight;
        int buttonTop;
    };
    const Case cases[] = {
        {QStringLiteral("Одна строка"), 16, 120, 80},
        {QStringLiteral("Наименование отдела\rдолжно быть заполнено."), 32, 120, 80},
        {QStringLiteral("Корректируемый календарный год\rдолжен быть меньше либо равен\rосновному календарному году."), 48, 118, 78},
        {QStringLiteral("Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\rВы действительно хотите удалить\rпомеченные индивидуальные сведения?"), 64, 134, 94},
    };
    // The packet box is left out because its layout does not follow the message; it has a test of
    // its own.
    const std::function<AutoSizedBox*()> boxes[] = {[] { return fWarning(); }, [] { return fWarning2(); },
                                                    [] { return fWarning3(); }};
    for (const auto& box : boxes) {
        for (const Case& c : cases) {
            AutoSizedBox* shown = box();
            show(shown, ui, c.message);
            const auto name = shown->objectName().toStdString() + " / " + c.message.toStdString();
            EXPECT_EQ(shown->label()->height(), c.labelHeight) << name;
            EXPECT_EQ(shown->height(), c.boxHeight) << name;
            EXPECT_EQ(shown->panel()->height(), c.boxHeight) << name;
            for (int i = 0; i < shown->buttonCount(); ++i)
                EXPECT_EQ(shown->button(i)->y(), c.buttonTop) << name;
        }
    }
}

TEST_F(BoxesTest, WidthFollowsTheLabelAndButtonsStayCentred)
{
    const QString shortText = QStringLiteral("Да?");
    const QString longText = QStringLiteral("Очень длинная строка сообщения, которая заметно шире стандартного окна сообщения");
    for (const QString& text : {shortText, longText}) {
        TfWarning* one = fWarning();
        show(one, ui, text);
        // Text width depends on the fonts of the machine, so the expectations are built on the
        // box's own measurement instead of fixed numbers.
        const int labelWidth = one->labelSize(text).width();
        EXPECT_EQ(one->label()->geometry(), QRect(90, 18, labelWidth, 16));
        EXPECT_EQ(one->width(), labelWidth + 110);
        EXPECT_EQ(one->panel()->width(), labelWidth + 110);
        // This centres the 90-pixel button in the box: a label of 200 gives a width of 310 and x =
        // 110, which leaves 310 - 110 - 90 = 110 on the right.
        EXPECT_EQ(one->button(0)->x(), roundInt((labelWidth + 20) / 2.0));
        EXPECT_EQ(one->button(0)->width(), 90);

        TfWarning2* two = fWarning2();
        show(two, ui, text);
        EXPECT_EQ(two->button(0)->x(), roundInt(two->width() / 2.0 - 100));
        EXPECT_EQ(two->button(1)->x(), roundInt(two->width() / 2.0 + 10));

        TfWarning3* three = fWarning3();
        show(three, ui, text);
        // The pair is centred with 10 pixels on each side of the middle. At a width of 340 the
        // first button starts at 45 and the second at 180; the second ends at 295, leaving 45 on
        // the right too.
        EXPECT_EQ(three->button(0)->x(), roundInt(three->width() / 2.0 - 125));
        EXPECT_EQ(three->button(1)->x(), roundInt(three->width() / 2.0 + 10));
        EXPECT_EQ(three->button(1)->width(), 115);

        // However short the message, both buttons lie inside the panel's frame.
        for (const AutoSizedBox* box : {static_cast<AutoSizedBox*>(two), static_cast<AutoSizedBox*>(three)}) {
            EXPECT_GE(box->button(0)->x(), 4) << box->objectName().toStdString();
            // QRect::right() is the last column inside the rectangle, x + width - 1, so width - 5
            // leaves four free columns, the same margin as on the left.
            EXPECT_LE(box->button(1)->geometry().right(), box->width() - 5) << box->objectName().toStdString();
        }
    }
    // Relies on longText being the last text of the loop, since the shared box keeps the size of
    // its latest showing.
    EXPECT_GT(fWarning3()->width(), 330) << "a long line widens the box";
}

TEST_F(BoxesTest, MessagesAreShownAsTheyAreWritten)
{
    // Text that looks like markup (a file name, a value typed by the user) is shown as it
    // is, so the box is as wide as the text it measured.
    const QString message = QStringLiteral("Файл <b>отчет.xml</b> не найден");
    TfWarning* one = fWarning();
    show(one, ui, message);
    const int measured = one->labelSize(message).width();
    // Were the tags taken as markup, they would vanish from the label and its size hint would fall
    // well below the measured width. The 3 pixels allow for small differences between the two
    // measurements.
    EXPECT_NEAR(one->label()->sizeHint().width(), measured, 3);
    EXPECT_EQ(one->width(), measured + 110);
}

TEST_F(BoxesTest, BoxesArePlacedOverTheMainWindow)
{
    ui.host().setGeometry(40, 30, 1000, 700);
    // Lets the window system apply the new geometry before the frame is read, as all expected
    // positions derive from it.
    UiHarness::settle();
    const QRect main = ui.host().frameGeometry();

    TfWarning2* two = fWarning2();
    show(two, ui, QStringLiteral("Вы действительно хотите\rудалить отдел?"));
    // The extra 30 puts the box 15 pixels below the true middle: a frame 700 high and a box of 120
    // give an offset of 305 instead of 290.
    EXPECT_EQ(two->pos(), QPoint(main.left() + roundInt((main.width() - two->width()) / 2.0),
                                 main.top() + roundInt((main.height() - two->height() + 30) / 2.0)));

    ui.boxes().push(8);
    fWarning4()->Message = QStringLiteral("Какие пачки печатать?");
    fWarning4()->exec();
    // The packet box is centred exactly, without that shift.
    EXPECT_EQ(fWarning4()->pos(), QPoint(main.left() + roundInt((main.width() - 380) / 2.0),
                                         main.top() + roundInt((main.height() - 120) / 2.0)));

    // A main window smaller than a box puts it at the screen's edge, and the packet box
    // below the top band.
    ui.host().setGeometry(40, 30, 200, 80);
    UiHarness::settle();
    show(two, ui, QStringLiteral("Вы действительно хотите выйти из программы прямо сейчас?"));
    // The corner position is expected only for a box wider than the host, so this premise is
    // checked before the position.
    ASSERT_GT(two->width(), ui.host().frameGeometry().width());
    EXPECT_EQ(two->pos(), QPoint(0, 0));
    ui.boxes().push(8);
    fWarning4()->exec();
    EXPECT_EQ(fWarning4()->pos(), QPoint(0, 24));
}

TEST_F(BoxesTest, PacketBoxHasItsFixedLayout)
{
    ui.boxes().push(6);
    // 6 is the result of the second button, Отмеченные, as the keyboard test shows; the helper
    // hands it back as box::marked.
    EXPECT_EQ(askPackets(QStringLiteral("Выберите пачки\rдля печати")), box::marked);
    TfWarning4* four = fWarning4();
    EXPECT_EQ(four->size(), QSize(380, 120));
    EXPECT_EQ(four->label()->geometry(), QRect(16, 16, 345, 33));
    EXPECT_TRUE(four->label()->wordWrap());
    // Widths and gaps are uneven (99, 97, 97 wide, with gaps of 13 and 15), so each rectangle is
    // written out rather than computed.
    const QRect expected[] = {{24, 72, 99, 30}, {136, 72, 97, 30}, {248, 72, 97, 30}};
    const char16_t* captions[] = {u"Все", u"Отмеченные", u"Текущая"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(four->button(i)->geometry(), expected[i]) << i;
        EXPECT_EQ(four->button(i)->text(), QString::fromUtf16(captions[i]));
    }
}

TEST_F(BoxesTest, HelpersReturnWhatTheUserAnswered)
{
    // Each answer is queued just before the helper that uses it, because the helper returns only
    // when its box has been answered.
    ui.boxes().push(box::accept);
    warn(QStringLiteral("Наименование отдела\rдолжно быть заполнено."));
    ui.boxes().push(box::accept);
    EXPECT_TRUE(confirm(QStringLiteral("Вы действительно хотите\rудалить отдел?")));
    ui.boxes().push(box::cancel);
    EXPECT_FALSE(confirm(QStringLiteral("Вы действительно хотите\rудалить отдел?")));
    ui.boxes().push(box::save);
    EXPECT_TRUE(askSave(QStringLiteral("Сохранить введенные данные?")));
    ui.boxes().push(box::discard);
    EXPECT_FALSE(askSave(QStringLiteral("Сохранить введенные данные?")));
    ui.boxes().push(box::current);
    EXPECT_EQ(askPackets(QStringLiteral("Печать")), box::current);

    const QStringList kinds = [&] {
        QStringList all;
        for (const auto& shown : ui.boxes().shown())
            all.append(shown.kind);
        return all;
    }();
    // The list is in order of showing, one entry per call, so the two confirmations and the two
    // save questions each appear twice.
    EXPECT_EQ(kinds, QStringList({QStringLiteral("TfWarning"), QStringLiteral("TfWarning2"), QStringLiteral("TfWarning2"),
                                  QStringLiteral("TfWarning3"), QStringLiteral("TfWarning3"), QStringLiteral("TfWarning4")}));
    EXPECT_EQ(ui.boxes().texts().first(), QStringLiteral("Наименование отдела\rдолжно быть заполнено."));
}

TEST_F(BoxesTest, OneInstancePerBox)
{
    // Callers depend on this identity: they set Message through one call and run exec() through
    // another.
    EXPECT_EQ(fWarning2(), fWarning2());
    EXPECT_EQ(fWarning2()->parentWidget(), &ui.host()) << "owned by the main window";
    EXPECT_TRUE(fWarning2()->isModal());
    EXPECT_TRUE(fWarning2()->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(BoxesTest, EnterAndEscapeGiveTheResultsOfTheBoxes)
{
    struct Case {
        // A function rather than a pointer, so that the box is fetched when its case runs and not
        // while the table is built.
        std::function<WarningBox*()> box;
        QList<Qt::Key> keys;
        int result;
        const char* what;
    };
    // Return alone tells which button has the focus at first: in TfWarning2 it is the cancelling
    // one, so a hasty Enter gives 2, and Tab is needed to reach 1.
    const Case cases[] = {
        {[] { return fWarning(); }, {Qt::Key_Return}, 1, "TfWarning: Enter accepts"},
        {[] { return fWarning(); }, {Qt::Key_Escape}, -1, "TfWarning: Escape does nothing"},
        {[] { return fWarning2(); }, {Qt::Key_Return}, 2, "TfWarning2: Enter cancels"},
        {[] { return fWarning2(); }, {Qt::Key_Escape}, 2, "TfWarning2: Escape cancels"},
        {[] { return fWarning2(); }, {Qt::Key_Tab, Qt::Key_Return}, 1, "TfWarning2: Enter on the focused Принять"},
        {[] { return fWarning3(); }, {Qt::Key_Return}, 1, "TfWarning3: Enter saves"},
        {[] { return fWarning3(); }, {Qt::Key_Escape}, 2, "TfWarning3: Escape discards"},
        {[] { return fWarning4(); }, {Qt::Key_Return}, 8, "TfWarning4: Enter on Все"},
        {[] { return fWarning4(); }, {Qt::Key_Tab, Qt::Key_Return}, 6, "TfWarning4: Enter on Отмеченные"},
        {[] { return fWarning4(); }, {Qt::Key_Escape}, -1, "TfWarning4: no cancel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pressKeys(c.box(), c.keys), c.result) << c.what;
}

} // namespace
} // namespace vorn::boxes_test

#include "platform/ui/Calculator.h"
#include "platform/ui/Edits.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vorn::calculator_test {
namespace {

using testing::UiHarness;

TEST(CalculatorTest, KeysWorkOutLeftToRight)
{
    struct Case {
        double start;
        const char16_t* keys;
        const char16_t* display;
    };
    const Case cases[] = {
        {0, u"12.5*2=", u"25"},
        {0, u"1+2*3=", u"9"},            // no precedence: as the keys come
        {0, u"2+3+", u"5"},              // an operator shows what is pending worked out
        {0, u"5+=", u"10"},              // the number shown is taken again
        {42, u"+8=", u"50"},             // the edit's value is the first number
        {42, u"5", u"5"},                // a digit starts a new number
        {0, u"1..5", u"1.5"},
        {0, u"12\b3", u"13"},
        {0, u"10-25=", u"-15"},
        {0, u"9/4=", u"2.25"},
        {0, u"7/0=", u"Ошибка"},
        {0, u"7/0=C4", u"4"},            // only clearing leaves the error
        {0, u"123456789012345678", u"123456789012345"},
    };
    for (const Case& c : cases) {
        Calculator calculator(c.start);
        for (const QChar key : QString::fromUtf16(c.keys))
            EXPECT_TRUE(calculator.press(key));
        EXPECT_EQ(calculator.display(), QString::fromUtf16(c.display)) << QString::fromUtf16(c.keys).toStdString();
    }
    Calculator calculator;
    EXPECT_FALSE(calculator.press(u'x'));
}

class FormWindow : public WorkingWindow {
public:
    explicit FormWindow(QWidget* parent) : WorkingWindow(parent) {}
};

// The button drops the calculator down with the edit's value; Enter puts the result back,
// rounded to the edit's decimals, Escape leaves the edit alone.
TEST(CalculatorTest, TheButtonWorksOutTheEditsValue)
{
    UiHarness ui;
    auto* form = ui.open<FormWindow>();
    auto* edit = new NumberEdit(QStringLiteral("Koef"), form);
    edit->setDecimals(2);
    edit->setGeometry(10, 10, 130, 24);
    edit->setValue(10);
    QToolButton* button = addCalculatorButton(edit);
    edit->show();
    UiHarness::settle();
    EXPECT_EQ(button->objectName(), QStringLiteral("Koef_calc"));
    EXPECT_EQ(button->geometry().right(), edit->width() - 3) << "inside the edit at its right end";

    UiHarness::click(form, QStringLiteral("Koef_calc"));
    auto* popup = edit->findChild<CalculatorPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(UiHarness::text(popup, QStringLiteral("Display")), QStringLiteral("10"));
    UiHarness::type(popup, QStringLiteral("/3"));
    UiHarness::key(popup, Qt::Key_Enter); // works out what is pending
    UiHarness::settle();
    EXPECT_EQ(edit->text(), QStringLiteral("3.33"));
    EXPECT_EQ(edit->findChild<CalculatorPopup*>(), nullptr) << "closed and gone";

    UiHarness::click(form, QStringLiteral("Koef_calc"));
    popup = edit->findChild<CalculatorPopup*>();
    ASSERT_NE(popup, nullptr);
    UiHarness::type(popup, QStringLiteral("7,5*2"));
    UiHarness::click(popup, QStringLiteral("Key_="));
    EXPECT_EQ(UiHarness::text(popup, QStringLiteral("Display")), QStringLiteral("15"));
    UiHarness::key(popup, Qt::Key_Escape);
    UiHarness::settle();
    EXPECT_EQ(edit->text(), QStringLiteral("3.33"));
}

} // namespace
} // namespace vorn::calculator_test

#include "platform/ui/Button.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace vorn::button_test {
namespace {

using testing::UiHarness;

class ButtonsWindow : public WorkingWindow {
public:
    explicit ButtonsWindow(QWidget* parent) : WorkingWindow(parent) {}
};

// The room a button's caption has: the style's contents rect within the frame and padding.
QRect contentsRoom(const Button& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// What a user sees: the empty columns between the frame and the caption's first and last
// dark pixels on each side, read along the button's middle rows.
std::pair<int, int> seenGaps(Button& button)
{
    const QImage picture = button.grab().toImage();
    const int middle = picture.height() / 2;
    const auto dark = [&](int x) {
        for (int y = middle - 5; y <= middle + 5; ++y)
            if (qGray(picture.pixel(x, y)) < 128)
                return true;
        return false;
    };
    const auto darkAt = [&](int x) { return qGray(picture.pixel(x, middle - 5)) < 128; }; // frame only, above the text
    int frameLeft = 0;
    while (frameLeft < picture.width() && darkAt(frameLeft))
        ++frameLeft;
    int frameRight = picture.width() - 1;
    while (frameRight >= 0 && darkAt(frameRight))
        --frameRight;
    int textLeft = frameLeft;
    while (textLeft <= frameRight && !dark(textLeft))
        ++textLeft;
    int textRight = frameRight;
    while (textRight >= frameLeft && !dark(textRight))
        --textRight;
    return {textLeft - frameLeft, frameRight - textRight};
}

constexpr int kGap = Button::captionGap;

// "Добавить" and "Изменить" at the widths the windows give them: their size hint in a column
// of buttons (the reference books, the scale of rates) and the fixed widths of the lists and
// editors (136 in the SZV-K editor, 144 in ADV-11, 150 in the bases, 160 on the calculations'
// pages, 164 in the lists). Each caption keeps a visible gap from the frame at each side,
// with the focus frame too.
TEST(ButtonAlone, ACaptionKeepsAGapFromTheFrameAtTheWidthsTheWindowsGive)
{
    UiHarness ui;
    auto* window = ui.open<ButtonsWindow>();
    window->resize(400, 200);
    for (const QString& caption : {QStringLiteral("Добавить"), QStringLiteral("Изменить")}) {
        auto* button = new Button(QStringLiteral("RzBitBtn2"), caption, window);
        button->show();
        UiHarness::settle();
        const int advance = button->fontMetrics().horizontalAdvance(caption);
        const QSize hint = button->sizeHint();
        for (const int width : {hint.width(), 136, 144, 150, 160, 164}) {
            button->setGeometry(8, 8, width, std::max(hint.height(), 30));
            UiHarness::settle();
            const QRect room = contentsRoom(*button);
            EXPECT_LE(advance + 2 * kGap, room.width()) << caption.toStdString() << " at " << width;
            for (const bool focused : {false, true}) {
                if (focused)
                    button->setFocus();
                else
                    button->clearFocus();
                UiHarness::settle();
                const auto [left, right] = seenGaps(*button);
                EXPECT_GE(left, kGap) << caption.toStdString() << " at " << width << (focused ? ", focused" : "");
                EXPECT_GE(right, kGap) << caption.toStdString() << " at " << width << (focused ? ", focused" : "");
            }
        }
        delete button;
    }
}

// A glyph on a small square button keeps the whole face.
TEST(ButtonAlone, AGlyphTakesTheWholeFace)
{
    UiHarness ui;
    auto* window = ui.open<ButtonsWindow>();
    auto* button = new Button(QStringLiteral("SpeedButton1"), QStringLiteral("..."), window, Button::Face::Glyph);
    button->setGeometry(8, 8, 22, 22);
    button->show();
    UiHarness::settle();
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), contentsRoom(*button).width());
}

} // namespace
} // namespace vorn::button_test

/*
 * Describes the two-button question to its base class and places the pair around the middle of the
 * panel.
 */
#include "foundation/boxes/Warning2.h"

#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"

TfWarning2::TfWarning2(QWidget* parent)
    : AutoSizedBox(QStringLiteral("fWarning2"), {330, 121}, QColor(153, 204, 255), true,
                   {{QStringLiteral("RzBitBtn1"), QStringLiteral("Принять"), 1, {90, 25}},
                    {QStringLiteral("RzBitBtn2"), QStringLiteral("Отменить"), 2, {90, 25}}},
                   parent)
{
    setEscapeResult(2);
}

void TfWarning2::placeButtons(int panelWidth, int)
{
    // On a panel 330 wide the buttons start at 65 and 175; being 90 wide, they leave a gap of 20
    // about the middle.
    button(0)->move(static_cast<int>(vorn::roundHalfEven(panelWidth / 2.0 - 100)), button(0)->y());
    button(1)->move(static_cast<int>(vorn::roundHalfEven(panelWidth / 2.0 + 10)), button(1)->y());
}

vorn::Button* TfWarning2::focusButton() const
{
    return button(1);
}

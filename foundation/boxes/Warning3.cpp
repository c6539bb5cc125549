/*
 * Asks a question with two answers in a box whose size its base works out; this class supplies
 * only the places of the buttons, the focused button and the Escape result.
 */
#include "foundation/boxes/Warning3.h"

#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"

TfWarning3::TfWarning3(QWidget* parent)
    : AutoSizedBox(QStringLiteral("fWarning3"), {331, 121}, QColor(153, 204, 255), true,
                   {{QStringLiteral("RzBitBtn1"), QStringLiteral("Сохранить"), 1, {115, 25}},
                    {QStringLiteral("RzBitBtn2"), QStringLiteral("Не сохранять"), 2, {115, 25}}},
                   parent)
{
    setEscapeResult(2);
}

void TfWarning3::placeButtons(int panelWidth, int)
{
    // Each 115-pixel button stays 10 pixels from the middle: a width of 331 gives 165.5 - 125 =
    // 40.5, rounded to the even 40, and 175.5, rounded to 176.
    button(0)->move(static_cast<int>(vorn::roundHalfEven(panelWidth / 2.0 - 125)), button(0)->y());
    button(1)->move(static_cast<int>(vorn::roundHalfEven(panelWidth / 2.0 + 10)), button(1)->y());
}

vorn::Button* TfWarning3::focusButton() const
{
    return button(0);
}

/*
 * Describes the one-button box to its base class and places the button by the width of the label
 * alone.
 */
#include "foundation/boxes/Warning.h"

#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"

TfWarning::TfWarning(QWidget* parent)
    : AutoSizedBox(QStringLiteral("fWarning"), {330, 120}, QColor(153, 204, 255), true,
                   {{QStringLiteral("RzBitBtn1"), QStringLiteral("Принять"), 1, {90, 25}}}, parent)
{
}

void TfWarning::placeButtons(int, int labelWidth)
{
    // A label 200 wide puts the left edge at 110; dividing by 2.0 keeps the half of odd widths for
    // the rounding.
    button(0)->move(static_cast<int>(vorn::roundHalfEven((labelWidth + 20) / 2.0)), button(0)->y());
}

vorn::Button* TfWarning::focusButton() const
{
    return button(0);
}

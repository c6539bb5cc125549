/*
 * Asks a question with three answers in a box of fixed size, so the places of the label and
 * buttons are set once in the constructor. At every showing only the focus, the text and the
 * position over the main window are renewed. No Escape result is set, so the base ignores Escape.
 */
#include "foundation/boxes/Warning4.h"

#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Placement.h"

#include <QLabel>

TfWarning4::TfWarning4(QWidget* parent)
    : WarningBox(QStringLiteral("fWarning4"), {380, 120}, QColor(166, 202, 240), false,
                 {{.name = QStringLiteral("RzBitBtn1"), .caption = QStringLiteral("Все"),
                   .result = 8, .size = {99, 30}},
                  {.name = QStringLiteral("RzBitBtn2"), .caption = QStringLiteral("Отмеченные"),
                   .result = 6, .size = {97, 30}},
                  {.name = QStringLiteral("RzBitBtn3"), .caption = QStringLiteral("Текущая"),
                   .result = 7, .size = {97, 30}}},
                 parent)
{
    label()->setGeometry(16, 16, 345, 33);
    label()->setAlignment(Qt::AlignCenter);
    label()->setWordWrap(true);
    button(0)->move(24, 72);
    button(1)->move(136, 72);
    button(2)->move(248, 72);
}

void TfWarning4::layOut()
{
    button(0)->setFocus();
    // Message separates its lines by "\r", the label by "\n"; the copy leaves Message itself
    // unchanged.
    label()->setText(QString(Message).replace(u'\r', u'\n'));
    const QRect main = mainWindowArea();
    const double left = (main.width() - width()) / 2.0;
    const double top = (main.height() - height()) / 2.0;
    const bool clearOfBand = vorn::roundHalfEven(top - vorn::topBand) > 0;
    // The tests are on the rounded offsets, not on the screen position: a main window of 1000 x
    // 700 gives offsets 310 and 290, added to its corner. An offset that fails its test is
    // replaced by a plain screen coordinate, 0 or topBand.
    move(vorn::roundHalfEven(left) > 0 ? main.left() + static_cast<int>(vorn::roundHalfEven(left)) : 0,
         clearOfBand ? main.top() + static_cast<int>(vorn::roundHalfEven(top)) : vorn::topBand);
}

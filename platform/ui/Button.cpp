/*
 * Styles a push button through one style sheet and widens its size hint for captions. The face
 * chosen at construction decides both the padding in the sheet and whether the hint grows.
 */
#include "platform/ui/Button.h"

namespace vorn {

Button::Button(const QString& objectName, const QString& caption, QWidget* parent, Face face)
    : QPushButton(caption, parent)
    , m_face(face)
{
    setObjectName(objectName);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(244, 244, 240); border: 1px solid rgb(0, 60, 116);"
        " color: palette(window-text); padding: %1; }"
        "QPushButton:hover { color: blue; }"
        "QPushButton:focus { border: 2px solid rgb(0, 60, 116); }"
        "QPushButton:disabled { color: gray; }")
                      .arg(face == Face::Glyph ? QStringLiteral("0px") : QStringLiteral("2px 2px")));
}

QSize Button::sizeHint() const
{
    QSize size = QPushButton::sizeHint();
    // Adds 2 * 4 = 8 pixels to the width; a button without text keeps the style's hint.
    if (m_face == Face::Caption && !text().isEmpty())
        size.rwidth() += 2 * captionGap;
    return size;
}

} // namespace vorn

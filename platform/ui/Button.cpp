#include "platform/ui/Button.h"

namespace vorn {

Button::Button(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(244, 244, 240); border: 1px solid rgb(0, 60, 116);"
        " color: palette(window-text); padding: 2px 6px; }"
        "QPushButton:hover { color: blue; }"
        "QPushButton:focus { border: 2px solid rgb(0, 60, 116); }"
        "QPushButton:disabled { color: gray; }"));
}

} // namespace vorn

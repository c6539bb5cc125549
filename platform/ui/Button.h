#pragma once

#include <QPushButton>

namespace vorn {

// The program's push button: bold caption on a light face with a dark frame; the caption
// turns blue while the mouse is over the button.
class Button : public QPushButton {
    Q_OBJECT

public:
    Button(const QString& objectName, const QString& caption, QWidget* parent);
};

} // namespace vorn

#pragma once

#include <QPushButton>

namespace vorn {

// The program's push button: bold caption on a light face with a dark frame; the caption
// turns blue while the mouse is over the button.
class Button : public QPushButton {
    Q_OBJECT

public:
    // A caption sits within a padding; a single glyph ("...", "X", "+") on a small square
    // button takes the whole face, or it would not fit.
    enum class Face { Caption, Glyph };

    Button(const QString& objectName, const QString& caption, QWidget* parent, Face face = Face::Caption);
};

} // namespace vorn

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

    // A caption's button, where a layout gives it its hint, leaves captionGap beside the text
    // at each side within the padding, or "Добавить" fills its frame edge to edge; a glyph's
    // keeps the style's hint. The fixed widths the windows set are not touched.
    static constexpr int captionGap = 4;
    QSize sizeHint() const override;

private:
    Face m_face;
};

} // namespace vorn

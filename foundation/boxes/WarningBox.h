#pragma once

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;

namespace vorn {

class Button;

// What the four message boxes share: a borderless modal window filled by one framed panel
// with the message and the buttons. The caller sets Message, calls exec() and tests the
// modal result; the box lays itself out for the message and places itself over the main
// window at every showing.
class WarningBox : public QDialog {
    Q_OBJECT

public:
    QString Message; // lines separated by "\r"

    int exec() override;

    QFrame* panel() const { return m_panel; }
    QLabel* label() const { return m_label; }
    Button* button(int index) const { return m_buttons.at(index); }
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }

protected:
    struct ButtonDescription {
        QString name;
        QString caption;
        int result;
        QSize size;
    };

    WarningBox(const QString& objectName, QSize size, const QColor& panelColour, bool picture,
               const QList<ButtonDescription>& buttons, QWidget* parent);

    // Sizes and places the box for Message; run before every showing.
    virtual void layOut() = 0;
    // The result of Escape; without one Escape does nothing.
    void setEscapeResult(int result) { m_escapeResult = result; }
    void reject() override;

    // The main window's outer geometry on the screen (the screen's when there is none).
    static QRect mainWindowArea();
    void resizeAll(int width, int height);

private:
    QFrame* m_panel;
    QLabel* m_label;
    QList<Button*> m_buttons;
    int m_escapeResult = 0;
};

// The boxes whose label grows with the message and whose size follows it (TfWarning,
// TfWarning2, TfWarning3).
class AutoSizedBox : public WarningBox {
    Q_OBJECT

public:
    // The label's line height: the arithmetic of the layout counts lines of 16 pixels.
    static constexpr int lineHeight = 16;

    // The size the label takes for a message: its widest line by the label's font, and one
    // line per "\r".
    QSize labelSize(const QString& message) const;

protected:
    using WarningBox::WarningBox;

    void layOut() override;
    // Horizontal places of the buttons for the box's width and the label's width.
    virtual void placeButtons(int panelWidth, int labelWidth) = 0;
    virtual Button* focusButton() const = 0;

private:
    // How far the buttons reach past the panel's frame in a box of the width.
    int buttonsOverhang(int width) const;
};

} // namespace vorn

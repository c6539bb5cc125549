#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QWidget;

namespace vorn {

class Button;
class LineEdit;
class NumberEdit;

// Controls placed at fixed positions, as the forms of the program are laid out.
QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& rect);
Button* placeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect);
// A small button of one glyph beside a field ("..." picks, "X" clears), with its hint; it
// never takes the focus from the field.
Button* placeGlyphButton(QWidget* parent, const QString& name, const QString& glyph, const QString& hint,
                         const QRect& rect);
// A list of codes to choose from (not editable), or a list that also takes typed text.
QComboBox* placeList(QWidget* parent, const QString& name, const QRect& rect, bool editable = false);
// A list to choose from (not editable) that a layout places.
QComboBox* layoutList(QWidget* parent, const QString& name);
// A whole-number or decimal box with its range; a box holding 0 is emptied on entry.
NumberEdit* placeNumber(QWidget* parent, const QString& name, const QRect& rect, double maximum, int decimals = 0,
                        double step = 1);
// A raised panel that lies over its parent's controls, hidden until it is opened.
QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect);
// A text input that turns what is typed into capitals, at most `length` characters.
LineEdit* placeTextEdit(QWidget* parent, const QString& name, int length, const QRect& rect);

// Replaces the items of a list, keeping nothing chosen.
void setItems(QComboBox* list, const QStringList& items);

} // namespace vorn

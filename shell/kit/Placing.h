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

// Controls placed at fixed positions, as the forms of the program are laid out.
QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& rect);
Button* placeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect);
// A list of codes to choose from (not editable), or a list that also takes typed text.
QComboBox* placeList(QWidget* parent, const QString& name, const QRect& rect, bool editable = false);
// A row panel over a window's pages, hidden until opened: a raised frame with its heading.
QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect);
// A text input that turns what is typed into capitals, at most `length` characters.
LineEdit* placeTextEdit(QWidget* parent, const QString& name, int length, const QRect& rect);

// Replaces the items of a list, keeping nothing chosen.
void setItems(QComboBox* list, const QStringList& items);

} // namespace vorn

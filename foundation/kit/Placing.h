#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QTabWidget;
class QWidget;

namespace vorn {

class Button;
class CodeComboBox;
class LineEdit;
class NumberEdit;
class WorkingWindow;

// The builders of controls: place* at a fixed rectangle, layout* for a Qt layout to place.
QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& rect);
// A bold centred title over a window or a panel, that a layout places.
QLabel* layoutTitle(QWidget* parent, const QString& text);
// The window's heading "RzLabel1" at the top of its panel: navy, bold, 12 points.
QLabel* placeHeading(QWidget* parent, const QString& text, const QRect& rect);
Button* placeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect);
// A small button of one glyph beside a field ("..." picks, "X" clears), with its hint; it
// never takes the focus from the field.
Button* placeGlyphButton(QWidget* parent, const QString& name, const QString& glyph, const QString& hint,
                         const QRect& rect);
// "..." and "X" just right of a field, 24 wide each: the buttons that pick its value and clear it.
struct PickButtons {
    Button* pick;
    Button* clear;
};
PickButtons placePickButtons(QWidget* parent, const QRect& field, const QString& pickName, const QString& clearName);
// A list of codes to choose from (not editable), or a list that also takes typed text.
QComboBox* placeList(QWidget* parent, const QString& name, const QRect& rect, bool editable = false);
// A list to choose from (not editable) that a layout places; given items, the first is chosen.
QComboBox* layoutList(QWidget* parent, const QString& name, const QStringList& items = {});
// A whole-number or decimal box with its range; a box holding 0 is emptied on entry.
NumberEdit* placeNumber(QWidget* parent, const QString& name, const QRect& rect, double maximum, int decimals = 0,
                        double step = 1);
// Whether a whole-number box, whenever it is left, puts back the whole value its range allows.
enum class Hold { No, InRange };
// A whole-number box from `minimum` to `maximum` showing `value`, that a layout places.
NumberEdit* layoutNumber(QWidget* parent, const QString& name, int minimum, int maximum, int value,
                         Hold hold = Hold::No);
// The whole value the box's range allows, put back into the box when it differs, so the box
// shows the value a run uses.
int heldInRange(NumberEdit& box);
// A raised panel that lies over its parent's controls, hidden until it is opened.
QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect);
// A panel in a plain box frame carrying controls, always shown; given only a working window,
// the panel "RzPanel1" that fills it.
QFrame* placeFrame(QWidget* parent, const QString& name, const QRect& rect);
QFrame* placeFrame(WorkingWindow* window);
// A text input that turns what is typed into capitals, at most `length` characters.
LineEdit* placeTextEdit(QWidget* parent, const QString& name, int length, const QRect& rect);
// An amount box: kopecks from 0 to 99 999 999 999.
NumberEdit* placeAmount(QWidget* parent, const QString& name, const QRect& rect);
// The currency list RzComboBox4: "РУБЛИ", "ДОЛЛАРЫ", "МАРКИ", coded РУБ, ДОЛ, ДМ.
CodeComboBox* placeCurrencyBox(QWidget* parent, const QRect& rect);

// An editable list typing in capitals as the text inputs do, so that a name typed there
// reaches its book as the book's other names are.
void typeInCapitals(QComboBox* list);

// Replaces the items of a list, keeping nothing chosen.
void setItems(QComboBox* list, const QStringList& items);

// A whole-number box as placeNumber places it, on which Enter moves the focus on.
NumberEdit* placeCounter(QWidget* parent, const QString& name, const QRect& rect, double maximum);
// The heading of an editor and its page control `RzPageControl1` under it.
QTabWidget* placeEditorPages(QWidget* window, const QString& heading);
// A page added to a page control, named for the checks that open it.
QWidget* addNamedPage(QTabWidget* pages, const QString& name, const QString& caption);

} // namespace vorn

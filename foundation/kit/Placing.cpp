/*
 * Builds the controls of windows that are laid out by hand, giving each its object name, look and
 * limits in one call. Functions that take a rectangle fix the control at those pixels of its
 * parent, while the layout ones leave the position to the caller's layout. Special controls rest
 * on general ones: amounts and counters are number boxes with their own limits, and headings are
 * styled labels. The Qt parent owns what is returned, so callers must not delete it while the
 * parent lives.
 */
#include "foundation/kit/Placing.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/WorkingWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

// The object name is fixed, so a lookup by name is unambiguous only with one such heading in the
// window.
QLabel* placeHeading(QWidget* parent, const QString& text, const QRect& rect)
{
    QLabel* heading = placeLabel(parent, text, rect);
    heading->setObjectName(u"RzLabel1"_s);
    heading->setStyleSheet(u"color: navy; font-weight: bold; font-size: 12pt;"_s);
    return heading;
}

QLabel* layoutTitle(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

Button* placeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect)
{
    auto* button = new Button(name, caption, parent);
    button->setGeometry(rect);
    return button;
}

PickButtons placePickButtons(QWidget* parent, const QRect& field, const QString& pickName, const QString& clearName)
{
    // Reached by the mouse only: Tab and Enter go from the field to the next one.
    const int left = field.x() + field.width() + 2;
    // A field at x 100 and 200 wide gives left 302: the first button covers 302 to 325 and the
    // second starts at 328, leaving gaps of 2 pixels. The window needs 52 free pixels to the right
    // of the field.
    const PickButtons buttons{placeButton(parent, pickName, u"..."_s, QRect(left, field.y(), 24, 22)),
                              placeButton(parent, clearName, u"X"_s, QRect(left + 26, field.y(), 24, 22))};
    buttons.pick->setFocusPolicy(Qt::NoFocus);
    buttons.clear->setFocusPolicy(Qt::NoFocus);
    return buttons;
}

Button* placeGlyphButton(QWidget* parent, const QString& name, const QString& glyph, const QString& hint,
                         const QRect& rect)
{
    auto* button = new Button(name, glyph, parent, Button::Face::Glyph);
    button->setGeometry(rect);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QComboBox* placeList(QWidget* parent, const QString& name, const QRect& rect, bool editable)
{
    QComboBox* list = layoutList(parent, name);
    list->setEditable(editable);
    list->setGeometry(rect);
    return list;
}

// The combo box becomes editable by this and owns the new edit. An edit it had before is deleted,
// so validators and connections belong on the new one, set after this call. The list needs its
// object name first, since the edit's name is built from it: "List" gives "ListEdit".
void typeInCapitals(QComboBox* list)
{
    auto* edit = new LineEdit(list->objectName() + u"Edit"_s, list);
    edit->setUpperCase(true);
    list->setLineEdit(edit);
}

QComboBox* layoutList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

NumberEdit* placeNumber(QWidget* parent, const QString& name, const QRect& rect, double maximum, int decimals,
                        double step)
{
    auto* number = new NumberEdit(name, parent);
    number->setDecimals(decimals);
    number->setRange(0, maximum);
    number->setStep(step);
    // The box starts at 0 and its range begins there, so negative numbers lie outside it.
    number->setEmptyZeroOnEntry(true);
    number->setValue(0);
    number->setGeometry(rect);
    return number;
}

NumberEdit* layoutNumber(QWidget* parent, const QString& name, int minimum, int maximum, int value, Hold hold)
{
    auto* number = new NumberEdit(name, parent);
    number->setRange(minimum, maximum);
    number->setValue(value);
    // The correction waits until editing ends, so that a number still being typed is not changed
    // halfway. The box is also the context of the connection, which therefore ends with it.
    if (hold == Hold::InRange)
        QObject::connect(number, &QAbstractSpinBox::editingFinished, number, [number] { heldInRange(*number); });
    return number;
}

int heldInRange(NumberEdit& box)
{
    // Rounds first, then clamps: in a box from 1 to 12, 3.4 gives 3 and 15 gives 12. Both bounds
    // must fit an int, which the maximum of placeAmount() does not, so such a box must not be
    // passed here.
    const int value = std::clamp(qRound(box.value()), static_cast<int>(box.minimum()), static_cast<int>(box.maximum()));
    // Compares the text, not the value, so that a box left empty or holding a fraction is set to
    // the whole number too.
    if (box.text() != QString::number(value))
        box.setValue(value);
    return value;
}

QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    // The panel lies over other controls of its parent; without a filled background they could
    // show through.
    panel->setAutoFillBackground(true);
    panel->setGeometry(rect);
    // Leaves 8 pixels on either side: a panel 300 wide gets a heading of 284.
    auto* title = placeLabel(panel, heading, QRect(8, 6, rect.width() - 16, 20));
    title->setObjectName(name + u"Heading"_s);
    title->setStyleSheet(u"color: navy; font-weight: bold;"_s);
    title->setAlignment(Qt::AlignCenter);
    // Starts hidden; the window shows it when it is needed.
    panel->hide();
    return panel;
}

QFrame* placeFrame(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect);
    return frame;
}

QFrame* placeFrame(WorkingWindow* window)
{
    // Covers the whole client area from its top left corner, under a fixed object name.
    return placeFrame(window, u"RzPanel1"_s, QRect(QPoint(), WorkingWindow::clientSize));
}

LineEdit* placeTextEdit(QWidget* parent, const QString& name, int length, const QRect& rect)
{
    auto* edit = new LineEdit(name, parent);
    edit->setUpperCase(true);
    edit->setMaxLength(length);
    edit->setGeometry(rect);
    return edit;
}

void setItems(QComboBox* list, const QStringList& items)
{
    // Refilling must not look like a choice by the user, so the list's change handlers do not run;
    // a caller that depends on them has to update its own state.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    // Qt selects the first item added to an empty list, so the selection is taken back. An
    // editable list has its text emptied separately.
    list->setCurrentIndex(-1);
    if (list->isEditable())
        list->setEditText(QString());
}

NumberEdit* placeAmount(QWidget* parent, const QString& name, const QRect& rect)
{
    return placeNumber(parent, name, rect, 99'999'999'999.0, 2, 1);
}

CodeComboBox* placeCurrencyBox(QWidget* parent, const QRect& rect)
{
    auto* currency = new CodeComboBox(u"RzComboBox4"_s, parent);
    // Each entry pairs a full name with its short code, as РУБЛИ with РУБ.
    currency->addCoded(u"РУБЛИ"_s, u"РУБ"_s);
    currency->addCoded(u"ДОЛЛАРЫ"_s, u"ДОЛ"_s);
    currency->addCoded(u"МАРКИ"_s, u"ДМ"_s);
    currency->setGeometry(rect);
    return currency;
}

NumberEdit* placeCounter(QWidget* parent, const QString& name, const QRect& rect, double maximum)
{
    NumberEdit* edit = placeNumber(parent, name, rect, maximum);
    // Enter moves on to the next control, which a plain placeNumber() box is not set up for here.
    moveFocusOnEnter(edit);
    return edit;
}

QTabWidget* placeEditorPages(QWidget* window, const QString& heading)
{
    // The heading ends at y 28 and the pages begin at y 30, so a taller heading would run under
    // them.
    placeHeading(window, heading, QRect(16, 4, 600, 24));
    auto* pages = new QTabWidget(window);
    pages->setObjectName(u"RzPageControl1"_s);
    pages->setGeometry(4, 30, 792, 434);
    return pages;
}

QWidget* addNamedPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    // Made without a parent, since addTab() hands it to the tab widget. Tabs stand in the order of
    // the calls.
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, caption);
    return page;
}

} // namespace vorn

#include "foundation/kit/Placing.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace vorn {

QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

Button* placeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect)
{
    auto* button = new Button(name, caption, parent);
    button->setGeometry(rect);
    return button;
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

QComboBox* layoutList(QWidget* parent, const QString& name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

NumberEdit* placeNumber(QWidget* parent, const QString& name, const QRect& rect, double maximum, int decimals,
                        double step)
{
    auto* number = new NumberEdit(name, parent);
    number->setDecimals(decimals);
    number->setRange(0, maximum);
    number->setStep(step);
    number->setEmptyZeroOnEntry(true);
    number->setValue(0);
    number->setGeometry(rect);
    return number;
}

QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    panel->setGeometry(rect);
    auto* title = placeLabel(panel, heading, QRect(8, 6, rect.width() - 16, 20));
    title->setObjectName(name + u"Heading"_s);
    title->setStyleSheet(u"color: navy; font-weight: bold;"_s);
    title->setAlignment(Qt::AlignCenter);
    panel->hide();
    return panel;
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
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
    if (list->isEditable())
        list->setEditText(QString());
}

} // namespace vorn

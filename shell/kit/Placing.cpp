#include "shell/kit/Placing.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>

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

QComboBox* placeList(QWidget* parent, const QString& name, const QRect& rect, bool editable)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->setGeometry(rect);
    return list;
}

QFrame* placePanel(QWidget* parent, const QString& name, const QString& heading, const QRect& rect)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setAutoFillBackground(true);
    frame->setGeometry(rect);
    auto* label = placeLabel(frame, heading, QRect(8, 4, rect.width() - 16, 22));
    label->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    frame->hide();
    return frame;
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

#pragma once

#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include <algorithm>

// The controls the export windows are built of.
namespace vorn::exportControls {

// A title over a window or a panel.
inline QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

inline QComboBox* comboBox(const QString& name, QWidget* parent, const QStringList& items = {})
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

inline NumberEdit* spinEdit(const QString& name, QWidget* parent, int minimum, int maximum, int value)
{
    auto* edit = new NumberEdit(name, parent);
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

// The whole value the edit's range allows, put back into the edit when it differs, so the box
// shows the value a run uses.
inline int heldInRange(NumberEdit& edit)
{
    const int value = std::clamp(qRound(edit.value()), static_cast<int>(edit.minimum()),
                                 static_cast<int>(edit.maximum()));
    if (edit.text() != QString::number(value))
        edit.setValue(value);
    return value;
}

// A whole-number edit that takes the value it allows whenever it is left.
inline NumberEdit* rangedEdit(const QString& name, QWidget* parent, int minimum, int maximum, int value)
{
    NumberEdit* edit = spinEdit(name, parent, minimum, maximum, value);
    QObject::connect(edit, &QAbstractSpinBox::editingFinished, edit, [edit] { heldInRange(*edit); });
    return edit;
}

} // namespace vorn::exportControls

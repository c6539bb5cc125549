#pragma once

#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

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

} // namespace vorn::exportControls

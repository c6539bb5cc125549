#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QFrame>
#include <QLabel>

// The parts both windows of the bases are laid out with, each control at a fixed place.
namespace vorn::windowParts {

// The framed panel "RzPanel1" that fills the window and carries its controls.
inline QFrame* fillingPanel(WorkingWindow* window)
{
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(0, 0, WorkingWindow::clientSize.width(), WorkingWindow::clientSize.height());
    return panel;
}

inline QLabel* label(const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

} // namespace vorn::windowParts

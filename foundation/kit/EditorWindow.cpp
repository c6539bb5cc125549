#include "foundation/kit/EditorWindow.h"

#include "platform/ini/IniFile.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace vorn {

EditorWindow::EditorWindow(QWidget* parent)
    : WorkingWindow(parent)
{
}

bool EditorWindow::save()
{
    if (!check())
        return false;
    RowWrites writes;
    write(writes);
    writes.commit();
    finish();
    return true;
}

void EditorWindow::exit()
{
    const bool ask = programContext().programIni().readBool(QStringLiteral("Memory"), QStringLiteral("Is_DocExit"), true);
    if (ask && askSave(saveQuestion)) {
        save();
        return;
    }
    discard();
    finish();
}

void EditorWindow::finish()
{
    EditMode = 0;
    leave();
}

bool EditorWindow::refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control == nullptr)
        return false;
    // Open every page on the way up, so that the control can be seen.
    for (QWidget* page = control; page != nullptr && page != this; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(page);
    }
    if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace vorn

#include "foundation/kit/EditorWindow.h"

#include "platform/ini/IniFile.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QScopeGuard>


namespace vorn {

EditorWindow::EditorWindow(QWidget* parent)
    : WorkingWindow(parent)
{
}

bool EditorWindow::save()
{
    if (!datesAccepted(this) || !check())
        return false;
    RowWrites writes;
    write(writes);
    writes.commit();
    // The document is saved whatever follows: the editor closes even when that fails.
    const auto close = qScopeGuard([this] { finish(); });
    saved();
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
    return vorn::refuse(message, control);
}

} // namespace vorn

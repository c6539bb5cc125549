#include "foundation/kit/EditorWindow.h"

#include "platform/ini/IniFile.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include "platform/ui/Edits.h"
#include "platform/ui/KeyboardScope.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScopeGuard>


namespace vorn {

EditorWindow::EditorWindow(QWidget* parent)
    : WorkingWindow(parent)
{
    holdKeyboard(this);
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

void EditorWindow::showEvent(QShowEvent* event)
{
    WorkingWindow::showEvent(event);
    // A box to tick leaves Enter unanswered: it moves on as from the edits.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        moveFocusOnEnter(box);
    for (QRadioButton* button : findChildren<QRadioButton*>())
        moveFocusOnEnter(button);
    if (focusedControl() == this)
        moveFocusWithin(this, true);
}

bool EditorWindow::focusNextPrevChild(bool next)
{
    // Closing, the editor hands the focus back to the list.
    if (!isVisible())
        return WorkingWindow::focusNextPrevChild(next);
    return moveFocusWithin(focusedControl(), next);
}

// The control holding the focus inside the editor, or the editor itself when the focus is
// elsewhere (on the covered list, say).
QWidget* EditorWindow::focusedControl()
{
    QWidget* focused = window()->focusWidget();
    return focused != nullptr && isAncestorOf(focused) ? focused : this;
}

bool EditorWindow::refuse(const QString& message, QWidget* control)
{
    return vorn::refuse(message, control);
}

} // namespace vorn

#include "foundation/kit/EditorWindow.h"

#include "platform/ini/IniFile.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include "platform/ui/Edits.h"
#include "platform/ui/KeyboardScope.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>


namespace vorn {
namespace {

// Lists, number boxes, boxes to tick, radio buttons and page tabs do nothing with Enter: in an
// editor it moves on from them as from the edits, so that no control of the round stops it.
bool leavesEnterUnanswered(const QWidget* control)
{
    return qobject_cast<const QComboBox*>(control) != nullptr || qobject_cast<const QAbstractSpinBox*>(control) != nullptr
        || qobject_cast<const QCheckBox*>(control) != nullptr || qobject_cast<const QRadioButton*>(control) != nullptr
        || qobject_cast<const QTabBar*>(control) != nullptr;
}

} // namespace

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
    for (QWidget* control : findChildren<QWidget*>()) {
        if (leavesEnterUnanswered(control))
            moveFocusOnEnter(control);
        // A table is one stop of the round: Tab leaves it rather than walking its cells for ever.
        if (auto* table = qobject_cast<QTableView*>(control))
            table->setTabKeyNavigation(false);
    }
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

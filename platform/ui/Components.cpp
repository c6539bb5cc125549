/*
 * Finds a window's components by name and reads or writes their text whatever their widget class.
 * Each accessor tries a chain of casts and the first that fits decides, so the order of the casts
 * matters. pickInto joins the steps: find the target, write the text silently, then run the named
 * handler.
 */
#include "platform/ui/Components.h"

#include "platform/ui/Edits.h"
#include "platform/ui/WorkingWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vorn {
namespace {

// Searches depth first, testing a child before its descendants; when several share a name, the
// first one met wins.
QObject* search(const QObject* parent, const QString& name)
{
    for (QObject* child : parent->children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
        // A nested working window can itself be found by name, but the search does not go inside
        // it.
        if (qobject_cast<WorkingWindow*>(child) != nullptr)
            continue;
        if (QObject* found = search(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QObject* findComponent(const QObject* window, const QString& name)
{
    // An empty name would match the first child that has no object name, so it is refused here.
    return window == nullptr || name.isEmpty() ? nullptr : search(window, name);
}

bool setComponentText(QObject* component, const QString& text)
{
    // Restores the component's earlier signal state on every return path.
    const QSignalBlocker quiet(component);
    if (auto* masked = qobject_cast<MaskEdit*>(component)) {
        masked->setMaskedText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(component)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
        // A fixed list can only select an entry it has: for an unknown text findText gives -1,
        // which clears the selection, and the call still returns true.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* number = qobject_cast<NumberEdit*>(component)) {
        number->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(component)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        button->setText(text);
    } else {
        return false;
    }
    return true;
}

QString componentText(const QObject* component)
{
    if (const auto* masked = qobject_cast<const MaskEdit*>(component))
        return masked->maskedText();
    // With an input mask, displayText keeps the mask's blanks and separators, which text() may
    // leave out.
    if (const auto* edit = qobject_cast<const QLineEdit*>(component))
        return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    if (const auto* combo = qobject_cast<const QComboBox*>(component))
        return combo->currentText();
    if (const auto* number = qobject_cast<const NumberEdit*>(component))
        return number->text();
    if (const auto* label = qobject_cast<const QLabel*>(component))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(component))
        return button->text();
    return {};
}

std::optional<int> componentRoom(const QObject* component)
{
    // A mask gives its edit the length of the mask, not a limit of the value.
    if (qobject_cast<const MaskEdit*>(component) != nullptr)
        return std::nullopt;
    const QLineEdit* edit = qobject_cast<const QLineEdit*>(component);
    // lineEdit() is null for a combo box that is not editable, which then reports no limit.
    if (const auto* combo = qobject_cast<const QComboBox*>(component))
        edit = combo->lineEdit();
    constexpr int unlimited = 32767; // the default of QLineEdit
    if (edit == nullptr || edit->maxLength() >= unlimited)
        return std::nullopt;
    return edit->maxLength();
}

bool pickInto(QObject* window, const QString& component, const QString& value,
              const QString& handler, QObject* sender)
{
    QObject* target = findComponent(window, component);
    if (target == nullptr || !setComponentText(target, value))
        return false;
    // The write above emitted no change signals from the component, so the handler is run
    // explicitly, once the new text is in place for it to read.
    if (!handler.isEmpty())
        runHandler(window, handler, sender);
    return true;
}

} // namespace vorn

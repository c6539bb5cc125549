#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace vorn {

// The component of a window with the given object name, compared without regard to case.
// Components of sub-windows opened inside it are not its own and are not searched.
QObject* findComponent(const QObject* window, const QString& name);

template <class T>
T* findComponent(const QObject* window, const QString& name)
{
    return qobject_cast<T*>(findComponent(window, name));
}

// Sets the text of an edit, combo box, number edit, label or button. Change signals of the
// component are not emitted: whoever writes decides whether a change handler runs.
// False when the component has no text.
bool setComponentText(QObject* component, const QString& text);
QString componentText(const QObject* component);
// The most characters the component holds, where it holds fewer than any text would need: the
// maximum length of a line edit or of an editable combo box. A longer text would be cut.
std::optional<int> componentRoom(const QObject* component);

// The pick contract: writes the value into the component of the window found by name and,
// when a handler is named, runs the window's change handler once with the sender.
// False when the component is missing.
bool pickInto(QObject* window, const QString& component, const QString& value,
              const QString& handler = {}, QObject* sender = nullptr);

} // namespace vorn

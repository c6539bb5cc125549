/*
 * Runs the life of working windows: a registry maps each class to its current instance, and the
 * show and close events lock the menu, place the window and clear its slot. Slots hold guarded
 * pointers and do not own the windows, which free themselves on closing. Everything about the main
 * window goes through the registered host, and its absence is allowed.
 */
#include "platform/ui/WorkingWindow.h"

#include "platform/ui/Placement.h"
#include "platform/ui/WindowHost.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>
#include <unordered_map>

namespace vorn {
namespace {

using Registry = std::unordered_map<std::type_index, QPointer<WorkingWindow>>;

Registry& registry()
{
    static Registry windows;
    return windows;
}

void forget(const WorkingWindow* window)
{
    // Matched by address, not by class: after newWindow the slot may hold a later instance, which
    // must stay.
    for (auto& [type, open] : registry())
        if (open == window)
            open = nullptr;
}

QWidget* mainClientArea()
{
    const WindowHost* host = windowHost();
    return host ? host->clientArea() : nullptr;
}

} // namespace

namespace detail {

WorkingWindow* openInstance(std::type_index type)
{
    const auto it = registry().find(type);
    return it == registry().end() ? nullptr : it->second.data();
}

void setInstance(std::type_index type, WorkingWindow* window)
{
    registry()[type] = window;
}

QWidget* hostParent(QWidget* parent)
{
    const WindowHost* host = windowHost();
    if (host && (parent == nullptr || parent == host->mainWindow()))
        return host->clientArea();
    return parent;
}

} // namespace detail

WorkingWindow::WorkingWindow(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setFixedSize(clientSize);
}

WorkingWindow::~WorkingWindow()
{
    forget(this);
}

bool WorkingWindow::parentIsMain() const
{
    const QWidget* area = mainClientArea();
    // Without the null check a parentless window would pass for a child of the main window when no
    // host is registered.
    return area != nullptr && parentWidget() == area;
}

void WorkingWindow::leave()
{
    if (WindowHost* host = windowHost(); host && parentIsMain())
        host->setMenuEnabled(true);
    close();
}

void WorkingWindow::registerHandler(const QString& name, Handler handler)
{
    m_handlers.insert(name.toLower(), std::move(handler));
}

bool WorkingWindow::runHandler(const QString& name, QObject* sender)
{
    const auto it = m_handlers.constFind(name.toLower());
    if (it == m_handlers.constEnd())
        return false;
    (*it)(sender);
    return true;
}

void WorkingWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window system sends spontaneous shows, as on restoring a minimised window; those must
    // not run the protocol again.
    if (event->spontaneous())
        return;
    if (WindowHost* host = windowHost()) {
        host->setMenuEnabled(false);
        if (parentIsMain())
            move(centreWorkingWindow(host->centringArea()));
    }
    raise();
    formShow();
}

void WorkingWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A refused close leaves the window open and registered.
    if (!event->isAccepted())
        return;
    // formClose still finds the window registered. The slot is cleared here rather than in the
    // destructor alone because deletion on close is deferred, and childWindow would meanwhile hand
    // out the closing window.
    formClose();
    forget(this);
}

QList<WorkingWindow*> openWorkingWindows()
{
    QList<WorkingWindow*> open;
    for (const auto& [type, window] : registry())
        if (window)
            open.append(window.data());
    return open;
}

bool runHandler(QObject* window, const QString& name, QObject* sender)
{
    auto* working = qobject_cast<WorkingWindow*>(window);
    return working != nullptr && working->runHandler(name, sender);
}

void recentreWorkingWindows()
{
    const WindowHost* host = windowHost();
    if (host == nullptr)
        return;
    const QPoint place = centreWorkingWindow(host->centringArea());
    for (WorkingWindow* window : openWorkingWindows())
        if (window->parentIsMain() && window->followsRecentring())
            window->move(place);
}

} // namespace vorn

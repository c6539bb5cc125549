#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <typeindex>

namespace vorn {

// The base of every working window: a borderless 800 x 508 child shown inside the main
// window (or inside the window that called it), one instance per class.
//
// Protocol: the caller takes the instance with childWindow<W>(parent), sets the window's
// public fields and shows it. Showing locks the main menu and, when the parent is the main
// window, centres the window; leave() unlocks the menu (only when the parent is the main
// window) and closes it; closing frees the window and clears its instance.
class WorkingWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize clientSize{800, 508};

    using Handler = std::function<void(QObject* sender)>;

    ~WorkingWindow() override;

    // Whether the parent is the main window's client area (opened from the menu).
    bool parentIsMain() const;

    // "Выход": unlocks the menu when the parent is the main window, then closes.
    void leave();

    // Change handlers that other windows may run by name (the pick contract); names are
    // compared without regard to case.
    void registerHandler(const QString& name, Handler handler);
    bool runHandler(const QString& name, QObject* sender);

    // Whether the main window's re-centring moves this window; windows that may also be
    // sub-windows answer by their state.
    virtual bool followsRecentring() const { return true; }

protected:
    explicit WorkingWindow(QWidget* parent);

    // Run at every showing after the protocol has locked the menu and placed the window,
    // and at closing before the instance is cleared.
    virtual void formShow() {}
    virtual void formClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QHash<QString, Handler> m_handlers;
};

namespace detail {
WorkingWindow* openInstance(std::type_index type);
void setInstance(std::type_index type, WorkingWindow* window);
QWidget* hostParent(QWidget* parent);
} // namespace detail

// The open instance of W, or null.
template <class W>
W* openWindow()
{
    return static_cast<W*>(detail::openInstance(typeid(W)));
}

// The open instance of W, or a new one (not yet shown) whose parent is the main window's
// client area when parent is null or the main window, else parent.
template <class W>
W* childWindow(QWidget* parent = nullptr)
{
    static_assert(std::is_base_of_v<WorkingWindow, W>);
    if (W* open = openWindow<W>())
        return open;
    auto* window = new W(detail::hostParent(parent));
    detail::setInstance(typeid(W), window);
    return window;
}

// A new instance of W inside parent, also while another one is open; it becomes the open
// instance. For windows that may lie over each other, such as viewers opened one after another.
template <class W>
W* newWindow(QWidget* parent)
{
    static_assert(std::is_base_of_v<WorkingWindow, W>);
    auto* window = new W(detail::hostParent(parent));
    detail::setInstance(typeid(W), window);
    return window;
}

// Every open working window, in no particular order.
QList<WorkingWindow*> openWorkingWindows();

// Runs a named change handler of a working window; false when there is none.
bool runHandler(QObject* window, const QString& name, QObject* sender);

} // namespace vorn

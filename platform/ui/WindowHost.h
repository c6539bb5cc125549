#pragma once

#include <QSize>

class QWidget;

namespace vorn {

// What a working window needs of the main window: where it lives, the area it is centred
// in and the menu it locks. The main window implements it and registers itself once.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The top-level main window; boxes are placed over it.
    virtual QWidget* mainWindow() const = 0;
    // The widget that working windows opened from the menu are children of.
    virtual QWidget* clientArea() const = 0;
    virtual void setMenuEnabled(bool enabled) = 0;
    virtual bool menuEnabled() const = 0;

    // The outer size of the main window, which the centring rule takes.
    QSize centringArea() const;

protected:
    WindowHost() = default;
    WindowHost(const WindowHost&) = default;
    WindowHost& operator=(const WindowHost&) = default;
};

// The registered host, or none (then windows are placed and locked nowhere).
WindowHost* windowHost();
void setWindowHost(WindowHost* host);

// Places every open working window whose parent is the main window by the centring rule;
// the main window calls it when it is resized.
void recentreWorkingWindows();

} // namespace vorn

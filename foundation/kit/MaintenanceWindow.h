#pragma once

#include "foundation/tables/Reorganizer.h"
#include "platform/ui/Panels.h"
#include "platform/ui/WorkingWindow.h"

#include <QList>

#include <functional>

class QFrame;
class QHBoxLayout;
class QProgressBar;
class QVBoxLayout;

namespace vorn {

class Button;

// The base of the maintenance windows (reindexing, classifier synchronisation): a framed
// panel with a bold heading, the window's own content below it and a row of buttons at the
// bottom right that ends with "Выход". A run disables every button and box of the window
// until it ends. Opened from the menu (AutoMode 0) a run that went to its end says so;
// driven by code (AutoMode 1) it says nothing.
class MaintenanceWindow : public WorkingWindow {
    Q_OBJECT

public:
    int AutoMode = 0;

    // Whether the last run went to its end.
    bool completed() const { return m_completed; }

    // Drives a window of class W by code: opens it inside parent in the given mode, lets
    // choose tick its boxes (their click handlers run), calls the run handler, then leaves
    // the window. Returns whether the run went to its end; when not, the user has been told
    // why.
    template <class W>
    static bool drive(QWidget* parent, int autoMode, const std::function<void(W&)>& choose, void (W::*run)())
    {
        W* window = childWindow<W>(parent);
        window->AutoMode = autoMode;
        window->show();
        choose(*window);
        window->update();
        keepPainting();
        (window->*run)();
        const bool completed = window->completed();
        window->leave();
        return completed;
    }

protected:
    MaintenanceWindow(QWidget* parent, const QString& objectName, const QString& heading);

    QFrame* panel() const { return m_panel; }
    // Where the window puts its own controls, between the heading and the buttons.
    QVBoxLayout* content() const { return m_content; }
    QFont boldFont() const;

    // A button of the row, before "Выход", running the handler under the safety net.
    Button* addButton(const QString& objectName, const QString& caption, const std::function<void()>& handler);
    // "Выход" at the end of the row: it leaves the window.
    Button* addExitButton(const QString& objectName, const std::function<void()>& handler);
    // A framed block under the others: its bold caption, a progress bar and a start button
    // named `button`, which runs the handler under the safety net.
    QProgressBar* addRunBlock(const QString& caption, const QString& button, const QString& buttonCaption,
                              const std::function<void()>& handler);

    // Runs a job with the controls disabled; the job returns whether it went to its end (a
    // job that stops at an error has told the user). A complete run of a window opened by
    // the user ends with doneMessage, unless it is empty.
    bool run(const std::function<bool()>& job, const QString& doneMessage = {});
    // Marks a run that could not start (nothing chosen).
    void refuseRun(const QString& message);

    // Extra work when the window turns busy or idle (showing progress bars, say).
    virtual void idleChanged(bool idle) { Q_UNUSED(idle); }

private:
    void setIdle(bool idle);

    QFrame* m_panel;
    QVBoxLayout* m_content;
    QHBoxLayout* m_buttons;
    bool m_completed = false;
};

// Reorganises groups of tables another window's work left unindexed (the address import).
// The main window sets its reorganising window to do it in the open, driven as from code;
// without one (a window tested alone) the tables are worked in place and a failure is told
// in a box. False when the run stopped at a table.
using ReorganisingWindow = std::function<bool(QWidget* parent, const QList<TableGroup>& groups, Reorganisation work)>;
void setReorganisingWindow(ReorganisingWindow window);
bool reorganiseFor(QWidget* parent, const QList<TableGroup>& groups, Reorganisation work);

} // namespace vorn

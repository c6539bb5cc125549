#pragma once

#include "platform/ui/DataGrid.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/CutTexts.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>

namespace vorn::testing {

// Answers every modal box while it lives: each box takes the next queued result; a box
// shown with nothing queued fails the test with its text, and so do answers left unused.
class BoxAnswers {
public:
    struct Shown {
        QString kind;
        QString text;
    };

    BoxAnswers();
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    void push(int result);
    int pending() const { return static_cast<int>(m_queue.size()); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.constLast().text; }
    void forgetShown() { m_shown.clear(); }
    // Runs while each box stands, to look at the window behind it.
    void whileShown(std::function<void()> look) { m_look = std::move(look); }

private:
    int answer(const BoxRequest& request);

    std::deque<int> m_queue;
    QList<Shown> m_shown;
    std::function<void()> m_look;
};

// Answers folder and file dialogs: each takes the next queued path ("" is a cancel).
class DialogAnswers final : public FileDialogs {
public:
    DialogAnswers();
    ~DialogAnswers() override;
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    void push(const QString& path);
    // The titles of the dialogs shown, in order.
    const QStringList& titles() const { return m_titles; }
    // The folders the folder dialogs started in, in order.
    const QStringList& folderStarts() const { return m_folderStarts; }

    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override;

private:
    QString answer(const QString& title);

    std::deque<QString> m_queue;
    QStringList m_titles;
    QStringList m_folderStarts;
};

// A plain main window that hosts working windows in tests.
class TestHost final : public QMainWindow, public WindowHost {
public:
    TestHost();

    QWidget* mainWindow() const override { return const_cast<TestHost*>(this); }
    QWidget* clientArea() const override { return centralWidget(); }
    void setMenuEnabled(bool enabled) override;
    bool menuEnabled() const override;
};

// Everything a window test needs: a program folder with its subfolders and an empty base
// in a temporary folder, an offscreen main window registered as the host, and answers for
// boxes and dialogs. Controls are found by object name and driven as a user would.
class UiHarness {
public:
    UiHarness();
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // ETALON, report, KLADR, TEMP, PFR, ARHIV beside each other; the base is DataBase in it.
    QString programDir() const;
    QString databaseDir() const;

    TestHost& host() { return m_host; }
    BoxAnswers& boxes() { return m_boxes; }
    DialogAnswers& dialogs() { return m_dialogs; }

    // Opens a working window by the protocol: parent null means the main window; setup sets
    // its public fields before it is shown.
    template <class W>
    W* open(QWidget* parent = nullptr, const std::function<void(W&)>& setup = {})
    {
        W* window = childWindow<W>(parent);
        if (setup)
            setup(*window);
        window->show();
        settle();
        return window;
    }

    // Lets queued work (posted events, deferred deletions) run.
    static void settle();

    // The component of the window by name; a missing one fails the test.
    static QWidget* control(const QWidget* window, const QString& name);
    template <class T>
    static T* control(const QWidget* window, const QString& name)
    {
        return qobject_cast<T*>(control(window, name));
    }

    // Focuses the control and types the text key by key.
    static void type(QWidget* control, const QString& text);
    static void key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The key pressed on the control holding the focus in the window's top-level window; the
    // control holding it after.
    static QWidget* keyOnFocus(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Tab pressed the given number of times from the focused control, and Space on each stop
    // but the window's own push buttons and lists (which act or open as they should); the
    // stops in order.
    static QList<QWidget*> tabWithSpaces(const QWidget* window, int presses);
    // Enter pressed from the focused control, Tab on push buttons and grids (Enter acts on them),
    // until the focus is back where it began, stays put or the presses run out; the stops in order.
    static QList<QWidget*> enterRound(const QWidget* window, int presses);
    // The stops of the Tab round from the focused control from which Enter does not lead where
    // Tab does; push buttons, grids and date boxes (whose Enter acts or has a target of its own)
    // are passed by Tab only.
    static QStringList enterStops(const QWidget* window, int presses);
    // Replaces the text of an edit by typing, or chooses the combo-box item with the text.
    static void setText(const QWidget* window, const QString& name, const QString& text);
    static QString text(const QWidget* window, const QString& name);
    // Clicks a button as a user would: it must be there, visible and enabled.
    static void click(const QWidget* window, const QString& name);

    static DataGrid* grid(const QWidget* window, const QString& name);
    static QStringList gridRow(const DataGrid& grid, int row);
    static QList<QStringList> gridRows(const DataGrid& grid);

private:
    QTemporaryDir m_folder;
    CutTextWatch m_cutTexts; // made first, it sees every window of the test to its end
    TestHost m_host;
    BoxAnswers m_boxes;
    DialogAnswers m_dialogs;
};

} // namespace vorn::testing

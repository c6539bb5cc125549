/*
 * Drives windows in a test as a user would, with key events and clicks, and answers boxes and file
 * dialogs from queues. The answer classes install themselves on construction and remove themselves
 * on destruction, so they must be alive, with answers already pushed, when the tested action opens
 * a box or dialog. Problems are recorded as non-fatal failures, after which the helpers return a
 * null, zero or empty value and the test runs on. The harness registers a host window for its
 * whole life and runs pending events after showing, clicking and closing.
 */
#include "tests/support/ui/UiHarness.h"

#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"

#include <QDialog>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vorn::testing {
namespace {

std::string str(const QString& s)
{
    return s.toStdString();
}

// sendEvent delivers at once, so the control has handled both events on return and they can live
// on the stack. The release goes to the same target even if the press moved the focus.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// Focus as a user gives it by clicking into the control.
void focus(QWidget* control)
{
    if (QWidget* window = control->window(); !window->isActiveWindow())
        QApplication::setActiveWindow(window);
    // With the mouse reason a line edit does not select its contents, as it would on Tab, so typed
    // text goes in at the cursor.
    control->setFocus(Qt::MouseFocusReason);
}

} // namespace

// --- BoxAnswers ---

BoxAnswers::BoxAnswers()
{
    // The responder holds a pointer to this object, so it has to be removed before the object
    // goes.
    setBoxResponder([this](const BoxRequest& request) { return answer(request); });
}

BoxAnswers::~BoxAnswers()
{
    setBoxResponder({});
    // A leftover answer means that a box the test expected never came up.
    if (!m_queue.empty())
        ADD_FAILURE() << m_queue.size() << " box answer(s) left unused";
}

void BoxAnswers::push(int result)
{
    m_queue.push_back(result);
}

QStringList BoxAnswers::texts() const
{
    QStringList all;
    for (const Shown& shown : m_shown)
        all.append(shown.text);
    return all;
}

int BoxAnswers::answer(const BoxRequest& request)
{
    // Recorded before anything can fail, so texts() also lists boxes that had no answer queued.
    m_shown.append({request.kind, request.text});
    // Runs before the queue is read, so an answer pushed from here still serves this box.
    if (m_look)
        m_look();
    // The platform's plain message box lays itself out only when shown.
    if (request.box && request.kind != QStringLiteral("message")) {
        for (const QString& cut : cutTexts(request.box))
            ADD_FAILURE() << "cut text in " << str(request.kind) << ": " << str(cut);
    }
    if (m_queue.empty()) {
        ADD_FAILURE() << "box " << str(request.kind) << " shown with no answer queued: \"" << str(request.text) << '"';
        return 0;
    }
    // Answers leave in the order they were pushed: after push(1) and push(2) the first box gets 1,
    // the second 2.
    const int result = m_queue.front();
    m_queue.pop_front();
    return result;
}

// --- DialogAnswers ---

DialogAnswers::DialogAnswers()
{
    setFileDialogs(this);
}

DialogAnswers::~DialogAnswers()
{
    setFileDialogs(nullptr);
    if (!m_queue.empty())
        ADD_FAILURE() << m_queue.size() << " dialog answer(s) left unused";
}

void DialogAnswers::push(const QString& path)
{
    m_queue.push_back(path);
}

QString DialogAnswers::answer(const QString& title)
{
    m_titles.append(title);
    // An empty queue yields an empty path and a failure; an empty path that was pushed yields the
    // same value without one.
    if (m_queue.empty()) {
        ADD_FAILURE() << "dialog shown with no answer queued: \"" << str(title) << '"';
        return {};
    }
    QString path = m_queue.front();
    m_queue.pop_front();
    return path;
}

QString DialogAnswers::chooseFolder(QWidget*, const QString& title, const QString& start)
{
    m_folderStarts.append(start);
    return answer(title);
}

QString DialogAnswers::openFile(QWidget*, const QString& title, const QString&, const QString&)
{
    return answer(title);
}

QString DialogAnswers::saveFile(QWidget*, const QString& title, const QString&, const QString&, const QString&)
{
    return answer(title);
}

// --- TestHost ---

TestHost::TestHost()
{
    setObjectName(QStringLiteral("fVorn_main"));
    menuBar()->addMenu(QStringLiteral("Файл"));
    setCentralWidget(new QWidget(this));
    resize(1024, 768);
}

void TestHost::setMenuEnabled(bool enabled)
{
    menuBar()->setEnabled(enabled);
}

bool TestHost::menuEnabled() const
{
    return menuBar()->isEnabled();
}

// --- UiHarness ---

UiHarness::UiHarness()
{
    const QDir root(m_folder.path());
    for (const auto* name : {"ETALON", "report", "KLADR", "TEMP", "PFR", "ARHIV", "DataBase"})
        root.mkpath(QString::fromLatin1(name));
    setWindowHost(&m_host);
    m_host.show();
    settle();
}

UiHarness::~UiHarness()
{
    // Windows are closed and their deferred deletions run while the host is still registered; only
    // then is it withdrawn.
    for (WorkingWindow* window : openWorkingWindows())
        window->close();
    settle();
    setWindowHost(nullptr);
}

QString UiHarness::programDir() const
{
    return m_folder.path();
}

QString UiHarness::databaseDir() const
{
    return QDir(m_folder.path()).filePath(QStringLiteral("DataBase"));
}

// A plain processEvents call can leave deleteLater requests pending, so they are sent explicitly;
// the second pass handles events that those deletions posted.
void UiHarness::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Reports a missing control and returns null. type() and key() ignore null, so one wrong name does
// not produce a second failure there.
QWidget* UiHarness::control(const QWidget* window, const QString& name)
{
    auto* found = findComponent<QWidget>(window, name);
    if (found == nullptr)
        ADD_FAILURE() << "no control " << str(name) << " on " << str(window ? window->objectName() : QString());
    return found;
}

// Each character travels as the text of a key event with key code 0. Existing contents are not
// cleared; setText() does that first.
void UiHarness::type(QWidget* control, const QString& text)
{
    if (control == nullptr)
        return;
    focus(control);
    for (const QChar ch : text)
        sendKey(control, 0, Qt::NoModifier, QString(ch));
}

// Sends to the given control without moving the focus to it.
void UiHarness::key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (control == nullptr)
        return;
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                       : key == Qt::Key_Backspace                      ? QStringLiteral("\b")
                       : key == Qt::Key_Escape                         ? QStringLiteral("\x1b")
                                                                       : QString();
    sendKey(control, key, modifiers, text);
}

namespace {

// Push buttons and grids act on Enter rather than move on from it.
bool actsOnEnter(const QWidget* control)
{
    return qobject_cast<const QPushButton*>(control) != nullptr
        || qobject_cast<const QAbstractItemView*>(control) != nullptr;
}

} // namespace

// Returns the holder of the focus after the key, which is the same widget if the key did not move
// it.
QWidget* UiHarness::keyOnFocus(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focused = window->window()->focusWidget();
    if (focused == nullptr) {
        ADD_FAILURE() << "nothing holds the focus";
        return nullptr;
    }
    // Qualified because the parameter named key hides the method.
    UiHarness::key(focused, key, modifiers);
    return window->window()->focusWidget();
}

QList<QWidget*> UiHarness::tabWithSpaces(const QWidget* window, int presses)
{
    QList<QWidget*> stops;
    for (int press = 0; press < presses; ++press) {
        QWidget* stop = keyOnFocus(window, Qt::Key_Tab);
        if (stop == nullptr)
            break;
        stops << stop;
        // Space would press a push button or open a combo box, so those inside the window are
        // passed over; any other stop gets the key.
        const bool ownActing = window->isAncestorOf(stop)
            && (qobject_cast<QPushButton*>(stop) != nullptr || qobject_cast<QComboBox*>(stop) != nullptr);
        if (!ownActing)
            key(stop, Qt::Key_Space);
    }
    return stops;
}

// Walks by Enter, using Tab to leave controls that act on Enter. With edits A and B and button C,
// starting at A, the result is B, C, A: the walk ends on returning to the start or when the focus
// stays put, and that last stop is included.
QList<QWidget*> UiHarness::enterRound(const QWidget* window, int presses)
{
    QList<QWidget*> stops;
    const QWidget* start = window->window()->focusWidget();
    for (int press = 0; press < presses; ++press) {
        const QWidget* from = window->window()->focusWidget();
        QWidget* stop = keyOnFocus(window, actsOnEnter(from) ? Qt::Key_Tab : Qt::Key_Return);
        if (stop == nullptr)
            break;
        stops << stop;
        if (stop == start || stop == from)
            break;
    }
    return stops;
}

// Lists the controls where Enter does not lead where Tab leads. Tab first shows the next stop,
// then the focus is put back and Enter is tried from the same control. If Tab from A gives B but
// Enter stays on A, A is listed.
QStringList UiHarness::enterStops(const QWidget* window, int presses)
{
    QStringList stops;
    QWidget* const start = window->window()->focusWidget();
    QWidget* at = start;
    for (int press = 0; press < presses && at != nullptr; ++press) {
        QWidget* byTab = keyOnFocus(window, Qt::Key_Tab);
        if (byTab == nullptr)
            break;
        if (!actsOnEnter(at) && qobject_cast<const DateEdit*>(at) == nullptr) {
            at->setFocus();
            if (keyOnFocus(window, Qt::Key_Return) != byTab)
                stops << at->objectName();
            // Enter may have led elsewhere, so the focus is set to the Tab target for the next
            // step to start from there.
            byTab->setFocus();
        }
        at = byTab;
        if (at == start)
            break;
    }
    return stops;
}

void UiHarness::setText(const QWidget* window, const QString& name, const QString& text)
{
    QWidget* target = control(window, name);
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && !combo->isEditable()) {
        const int index = combo->findText(text);
        // An empty text with no matching item is allowed and goes on with index -1, which clears
        // the selection.
        if (index < 0 && !text.isEmpty()) {
            ADD_FAILURE() << "combo box " << str(name) << " has no item \"" << str(text) << '"';
            return;
        }
        focus(combo);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so handlers
        // of that signal are triggered by hand.
        emit combo->activated(index);
        return;
    }
    if (target == nullptr)
        return;
    if (!target->isEnabled()) {
        ADD_FAILURE() << "control " << str(name) << " is disabled";
        return;
    }
    focus(target);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(target))
        combo->lineEdit()->selectAll();
    else if (auto* number = qobject_cast<NumberEdit*>(target))
        number->selectAll();
    // Backspace removes the selected old text, so "12" set to "7" becomes "7", and an empty text
    // just leaves the field cleared.
    key(target, Qt::Key_Backspace);
    type(target, text);
}

QString UiHarness::text(const QWidget* window, const QString& name)
{
    return componentText(control(window, name));
}

void UiHarness::click(const QWidget* window, const QString& name)
{
    auto* button = qobject_cast<QAbstractButton*>(control(window, name));
    if (button == nullptr) {
        ADD_FAILURE() << str(name) << " is not a button";
        return;
    }
    // click() on a disabled button does nothing silently, so that case is reported here. isVisible
    // needs all parents shown too, so a button on a hidden tab page fails as well.
    if (!button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << "button " << str(name) << " cannot be clicked: "
                      << (button->isVisible() ? "disabled" : "hidden");
        return;
    }
    button->click();
    // A window closed by the click may be deleted here, so pointers to it or its controls may no
    // longer be valid afterwards.
    settle();
}

DataGrid* UiHarness::grid(const QWidget* window, const QString& name)
{
    return control<DataGrid>(window, name);
}

QStringList UiHarness::gridRow(const DataGrid& grid, int row)
{
    QStringList cells;
    // Columns are counted on the model, while the text is what the grid returns for the cell.
    for (int column = 0; column < grid.datasetModel()->columnCount(); ++column)
        cells.append(grid.cellText(row, column));
    return cells;
}

QList<QStringList> UiHarness::gridRows(const DataGrid& grid)
{
    QList<QStringList> rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.append(gridRow(grid, row));
    return rows;
}

} // namespace vorn::testing

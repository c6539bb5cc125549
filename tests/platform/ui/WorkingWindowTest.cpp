/*
 * Follows working windows through their life: opening, the single instance per class, leaving,
 * re-centring and handlers run by name. A window opened without a caller goes into the main
 * window's client area and locks the menu; one opened with a caller becomes its child. Leaving
 * runs the close hook at once but frees the object only when pending events are handled, so the
 * checks between the two rely on that order.
 */
#include "platform/ui/Placement.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace vorn::working_window_test {
namespace {

using testing::UiHarness;

// A working window that counts its showings and closings.
class ListWindow : public WorkingWindow {
public:
    explicit ListWindow(QWidget* parent) : WorkingWindow(parent) {}

    int EditMode = 0;
    int shown = 0;
    int closed = 0;
    // Starts at -1, which differs from the default EditMode of 0, so a showing that never ran
    // cannot pass for one with EditMode 0.
    int editModeAtShow = -1;

protected:
    void formShow() override
    {
        ++shown;
        editModeAtShow = EditMode;
    }
    void formClose() override { ++closed; }
};

// A window that may also be a sub-window: re-centred only when opened from the menu.
class PickerWindow : public WorkingWindow {
public:
    explicit PickerWindow(QWidget* parent) : WorkingWindow(parent) {}
    bool FromMenu = false;
    bool followsRecentring() const override { return FromMenu; }
};

class WorkingWindowTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so every test starts with its own harness.
    UiHarness ui;
};

TEST_F(WorkingWindowTest, OpeningFromTheMenuLocksTheMenuAndCentresTheWindow)
{
    // The callback fills the public fields before formShow() runs; editModeAtShow below proves it.
    auto* list = ui.open<ListWindow>(nullptr, [](ListWindow& w) { w.EditMode = 1; });

    EXPECT_FALSE(ui.host().menuEnabled());
    EXPECT_TRUE(list->parentIsMain());
    EXPECT_EQ(list->parentWidget(), ui.host().clientArea());
    EXPECT_EQ(list->pos(), centreWorkingWindow(ui.host().frameGeometry().size()));
    EXPECT_EQ(list->size(), QSize(800, 508));
    EXPECT_EQ(list->shown, 1);
    EXPECT_EQ(list->editModeAtShow, 1) << "public fields are set before the window shows";
}

TEST_F(WorkingWindowTest, OneInstancePerClass)
{
    auto* first = ui.open<ListWindow>();
    // childWindow() opens an instance when there is none, while openWindow() only looks for one.
    // Here both must return the window already open, and asking for a PickerWindow must not create
    // it.
    EXPECT_EQ(childWindow<ListWindow>(), first);
    EXPECT_EQ(openWindow<ListWindow>(), first);
    EXPECT_EQ(openWindow<PickerWindow>(), nullptr);
    EXPECT_EQ(openWorkingWindows().size(), 1);
}

TEST_F(WorkingWindowTest, LeavingUnlocksTheMenuClosesAndFreesTheWindow)
{
    // A QPointer turns null when its object is deleted, so the freeing can be checked without
    // touching a dead window.
    QPointer<ListWindow> list = ui.open<ListWindow>();
    list->leave();

    EXPECT_TRUE(ui.host().menuEnabled());
    EXPECT_EQ(openWindow<ListWindow>(), nullptr) << "the instance is cleared at closing";
    EXPECT_EQ(list->closed, 1);
    // Handles the pending deletion; list may be read up to here, not after.
    UiHarness::settle();
    EXPECT_TRUE(list.isNull()) << "closing frees the window";
    EXPECT_NE(childWindow<ListWindow>(), nullptr) << "a new instance can be opened again";
}

TEST_F(WorkingWindowTest, SubWindowSitsOnItsCallerAndLeavesTheMenuLocked)
{
    auto* list = ui.open<ListWindow>();
    const QPoint listPlace = list->pos();
    auto* picker = ui.open<PickerWindow>(list);

    EXPECT_EQ(picker->parentWidget(), list);
    EXPECT_FALSE(picker->parentIsMain());
    EXPECT_EQ(picker->pos(), QPoint(0, 0)) << "at the caller's top-left corner";
    EXPECT_EQ(list->pos(), listPlace);

    // Leaving a sub-window clears only its own instance; its caller stays open.
    picker->leave();
    EXPECT_FALSE(ui.host().menuEnabled()) << "the caller keeps the menu locked";
    EXPECT_EQ(openWindow<PickerWindow>(), nullptr);
    EXPECT_EQ(openWindow<ListWindow>(), list);
}

TEST_F(WorkingWindowTest, ResizingTheMainWindowRecentresOnlyWindowsOpenedFromTheMenu)
{
    auto* list = ui.open<ListWindow>();
    auto* picker = ui.open<PickerWindow>(list);
    const QPoint before = list->pos();

    ui.host().resize(1300, 900);
    UiHarness::settle();
    recentreWorkingWindows();

    EXPECT_EQ(list->pos(), centreWorkingWindow(ui.host().frameGeometry().size()));
    // The shift is a fixed number, so it holds only for the harness's starting size of the main
    // window and the new size of 1300 by 900.
    EXPECT_EQ(list->pos() - before, QPoint(138, 66)) << "half of the growth, halves to even";
    // The position is relative to the caller, so the picker moves along with the list and still
    // reads (0, 0).
    EXPECT_EQ(picker->pos(), QPoint(0, 0));
}

TEST_F(WorkingWindowTest, WindowThatAsksNotToFollowIsLeftInPlace)
{
    // Opened without a caller, so only followsRecentring() returning false can keep this window in
    // place.
    auto* picker = ui.open<PickerWindow>(nullptr, [](PickerWindow& w) { w.FromMenu = false; });
    picker->move(5, 5);
    ui.host().resize(1300, 900);
    recentreWorkingWindows();
    EXPECT_EQ(picker->pos(), QPoint(5, 5));
}

TEST_F(WorkingWindowTest, HandlersRunByNameWithoutRegardToCase)
{
    auto* list = ui.open<ListWindow>();
    QObject* seen = nullptr;
    int runs = 0;
    list->registerHandler(QStringLiteral("Combo_v_letChange"), [&](QObject* sender) {
        seen = sender;
        ++runs;
    });

    // The name differs from the registered one only in case; the sender must arrive in the handler
    // unchanged.
    EXPECT_TRUE(runHandler(list, QStringLiteral("combo_V_LETchange"), &ui.host()));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, &ui.host());
    // An unknown name gives false, and so does a known name asked of another object: handlers
    // belong to the window that registered them.
    EXPECT_FALSE(runHandler(list, QStringLiteral("Combo_udlChange"), nullptr));
    EXPECT_FALSE(runHandler(&ui.host(), QStringLiteral("Combo_v_letChange"), nullptr));
}

} // namespace
} // namespace vorn::working_window_test

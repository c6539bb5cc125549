/*
 * Checks what happens when a button's handler throws with a dataset edit still open. The click
 * runs change(), which leaves a new value unposted and throws a DbfError; the test then expects
 * one message box, the old value back and the window still visible.
 */
#include "platform/data/MemDataset.h"
#include "platform/dbf/DbfError.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace vorn::handlers_test {
namespace {

using testing::UiHarness;

// A list with its rows and a button whose handler fails half-way through an edit.
class ListWindow : public WorkingWindow {
public:
    explicit ListWindow(QWidget* parent)
        : WorkingWindow(parent)
        , rows(new MemDataset({{QStringLiteral("family"), FieldType::String, 35, 0, {}}}, this))
        , button(new QPushButton(QStringLiteral("Изменить"), this))
    {
        rows->setRows({{QStringLiteral("ИВАНОВ")}});
        button->setObjectName(QStringLiteral("RzBitBtn3"));
        // Bound through connectHandler, not a plain connect: an exception must not escape a slot
        // into Qt's event dispatch.
        connectHandler(button, &QPushButton::clicked, this, &ListWindow::change);
    }

    void change()
    {
        rows->edit();
        rows->setValue(QStringLiteral("family"), QStringLiteral("ПОЛОВИ"));
        // Thrown after setValue() and before any post, so the edit is still pending when the
        // failure is handled.
        throw DbfError(DbfError::Kind::Locked, QStringLiteral("spisok.dbf"), QStringLiteral("таблица открыта монопольно"));
    }

    MemDataset* rows;
    QPushButton* button;
};

TEST(Handlers, AFailedHandlerIsShownAndLeavesNothingHalfWritten)
{
    UiHarness ui;
    auto* window = ui.open<ListWindow>();
    // The answer is queued before the click, because the box comes up while the click is handled.
    ui.boxes().push(1);
    UiHarness::click(window, QStringLiteral("RzBitBtn3"));
    EXPECT_EQ(ui.boxes().texts(), QStringList{QStringLiteral("Таблица spisok.dbf:\rтаблица открыта монопольно")});
    EXPECT_EQ(window->rows->state(), Dataset::State::Browse) << "the half-made row was dropped";
    EXPECT_EQ(window->rows->asString(QStringLiteral("family")), QStringLiteral("ИВАНОВ"));
    window->rows->next(); // a move that would have posted it
    // With a single row, first() returns to it after next(), so the value is read again after both
    // moves.
    window->rows->first();
    EXPECT_EQ(window->rows->asString(QStringLiteral("family")), QStringLiteral("ИВАНОВ"));
    EXPECT_TRUE(window->isVisible()) << "the window stays";
    window->leave();
}

} // namespace
} // namespace vorn::handlers_test

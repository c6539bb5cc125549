/*
 * Checks how a reference book hands a picked value to the window that asked for it: the target is
 * found by name, its text is written, and a handler registered under a name is run. The editor
 * stands for the asking window and the book for a window opened inside it, with one component name
 * in common. The lookup must stay within the window it starts from, or a pick could land in the
 * book itself.
 */
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace vorn::components_test {
namespace {

using testing::UiHarness;

// An editor with the pick targets of a questionnaire-like window.
class EditorWindow : public WorkingWindow {
public:
    explicit EditorWindow(QWidget* parent)
        : WorkingWindow(parent)
        , name(new QLineEdit(this))
        , position(new QComboBox(this))
        , service(new QComboBox(this))
    {
        name->setObjectName(QStringLiteral("Edit_nam"));
        position->setObjectName(QStringLiteral("Combo_Dolgn"));
        position->setEditable(true);
        service->setObjectName(QStringLiteral("Combo_v_let"));
        service->addItems({QStringLiteral("ВЫСЛ1"), QStringLiteral("ВЫСЛ2")});
        // Adding items to an empty combo box selects the first one; -1 takes that back, so the box
        // starts with no choice.
        service->setCurrentIndex(-1);
        // The handler is registered by name and not connected to the combo box, so the counter
        // rises when somebody runs it by name. The sender is kept to show on whose behalf it ran.
        registerHandler(QStringLiteral("Combo_v_letChange"), [this](QObject* sender) {
            ++serviceChanges;
            lastSender = sender;
        });
    }

    QLineEdit* name;
    QComboBox* position;
    QComboBox* service;
    int serviceChanges = 0;
    QObject* lastSender = nullptr;
};

// A book opened inside the editor, with a component named like one of the editor's.
class BookWindow : public WorkingWindow {
public:
    explicit BookWindow(QWidget* parent) : WorkingWindow(parent), own(new QLineEdit(this))
    {
        own->setObjectName(QStringLiteral("Edit_nam"));
    }
    QLineEdit* own;
};

class ComponentsTest : public ::testing::Test {
protected:
    UiHarness ui;
    // Initialised from ui, so it has to stay declared after it.
    EditorWindow* editor = ui.open<EditorWindow>();
};

TEST_F(ComponentsTest, LookupIgnoresCaseAndStaysOutOfSubWindows)
{
    // The book is opened with the editor as its parent, so a search through all descendants of the
    // editor would meet two components called Edit_nam.
    auto* book = ui.open<BookWindow>(editor);

    EXPECT_EQ(findComponent(editor, QStringLiteral("combo_dolgn")), editor->position);
    EXPECT_EQ(findComponent<QComboBox>(editor, QStringLiteral("COMBO_V_LET")), editor->service);
    EXPECT_EQ(findComponent(editor, QStringLiteral("Edit_nam")), editor->name) << "not the book's own edit";
    EXPECT_EQ(findComponent(book, QStringLiteral("edit_NAM")), book->own);
    EXPECT_EQ(findComponent(editor, QStringLiteral("Combo_udl")), nullptr);
    EXPECT_EQ(findComponent<QLineEdit>(editor, QStringLiteral("Combo_Dolgn")), nullptr) << "wrong kind";
}

TEST_F(ComponentsTest, PickWritesTheTextAndRunsTheNamedHandlerOnce)
{
    auto* book = ui.open<BookWindow>(editor);
    int edited = 0;
    // Counts the combo box's own change signal. The text does change here, so a count of 0 shows
    // that the write keeps the signal from reaching listeners; otherwise a window reacting to the
    // signal as well as to the named handler would do its work twice.
    QObject::connect(editor->service, &QComboBox::currentTextChanged, editor, [&edited] { ++edited; });

    EXPECT_TRUE(pickInto(editor, QStringLiteral("combo_v_let"), QStringLiteral("ВЫСЛ2"),
                         QStringLiteral("Combo_v_letChange"), book));

    EXPECT_EQ(editor->service->currentText(), QStringLiteral("ВЫСЛ2"));
    EXPECT_EQ(editor->serviceChanges, 1);
    // The sender is the book passed as the last argument, not the combo box that received the
    // text.
    EXPECT_EQ(editor->lastSender, book);
    EXPECT_EQ(edited, 0) << "writing the text does not run change handlers by itself";
}

TEST_F(ComponentsTest, PickIntoEditsAndEditableCombosWithoutHandler)
{
    EXPECT_TRUE(pickInto(editor, QStringLiteral("Edit_nam"), QStringLiteral("ИВАН")));
    EXPECT_TRUE(pickInto(editor, QStringLiteral("Combo_dolgn"), QStringLiteral("ИНЖЕНЕР")));
    EXPECT_EQ(editor->name->text(), QStringLiteral("ИВАН"));
    EXPECT_EQ(editor->position->currentText(), QStringLiteral("ИНЖЕНЕР"));
    EXPECT_EQ(editor->serviceChanges, 0);

    EXPECT_TRUE(pickInto(editor, QStringLiteral("Edit_nam"), QString())) << "an empty book writes the empty text";
    EXPECT_EQ(editor->name->text(), QString());
    // The editor has no component of this name, so the pick reports false.
    EXPECT_FALSE(pickInto(editor, QStringLiteral("Edit_fat"), QStringLiteral("ИВАНОВИЧ")));
}

TEST_F(ComponentsTest, ComponentTextReadsMaskedAndNumberEdits)
{
    auto* snils = new MaskEdit(QStringLiteral("Snils"), QStringLiteral("999-999-999 99"), editor);
    auto* sum = new NumberEdit(QStringLiteral("Sum"), editor);
    // An empty masked edit still returns its fixed characters, with a space for each digit not
    // typed: 14 characters for this mask. An empty SNILS therefore does not compare equal to an
    // empty string.
    EXPECT_EQ(componentText(snils), QStringLiteral("   -   -      "));
    EXPECT_TRUE(setComponentText(sum, QStringLiteral("12.50")));
    EXPECT_EQ(componentText(sum), QStringLiteral("12.50"));
    // The harness's host widget is not a component whose text can be set, and the call says so by
    // returning false.
    EXPECT_FALSE(setComponentText(&ui.host(), QStringLiteral("x")));
}

} // namespace
} // namespace vorn::components_test

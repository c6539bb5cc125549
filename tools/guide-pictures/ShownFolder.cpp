/*
 * Goes through a window and all its descendants, replaces the real folder in their texts and
 * records for each change a function that restores the old text. The destructor runs these
 * functions. They hold plain references and pointers to the widgets and items, so those must
 * outlive this object.
 */
#include "tools/guide-pictures/ShownFolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace vorn {

// Both folders take the platform's separators, the form in which the texts are searched.
ShownFolder::ShownFolder(QWidget& window, const QString& real, const QString& shown)
    : m_real(QDir::toNativeSeparators(real))
    , m_shown(QDir::toNativeSeparators(shown))
{
    swapTexts(window);
    // findChildren() goes down through all levels but leaves out the window itself, hence the
    // separate call above.
    for (QWidget* child : window.findChildren<QWidget*>())
        swapTexts(*child);
}

ShownFolder::~ShownFolder()
{
    // Undone last change first, so a text changed twice would end as it began.
    for (auto it = m_giveBack.rbegin(); it != m_giveBack.rend(); ++it)
        (*it)();
}

void ShownFolder::swapTexts(QWidget& widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        // The text keeps its cursor, which decides which part of a long text shows.
        const int cursor = edit->cursorPosition();
        // A cursor at the end stays at the end though the length changes: with /tmp/run1/Vorn
        // shown as /home/user/Vorn it moves from 14 to 15, and back to 14 afterwards. Any other
        // position is kept, cut to the new length if need be.
        const bool atEnd = cursor == edit->text().size();
        swap(widget, edit->text(), [edit, cursor, atEnd](const QString& text) {
            edit->setText(text);
            edit->setCursorPosition(atEnd ? int(text.size()) : std::min(cursor, int(text.size())));
        });
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        swap(widget, label->text(), [label](const QString& text) { label->setText(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        swap(widget, button->text(), [button](const QString& text) { button->setText(text); });
    } else {
        swapItems(widget);
    }
}

// The items of the windows' own tables and lists; a view over the base's data is left alone,
// since a change there would be written to the base.
void ShownFolder::swapItems(QWidget& view)
{
    if (auto* table = qobject_cast<QTableWidget*>(&view)) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                // item() is null for a cell that was never given an item.
                if (QTableWidgetItem* item = table->item(row, column))
                    swap(view, item->text(), [item](const QString& text) { item->setText(text); });
            }
        }
    } else if (auto* list = qobject_cast<QListWidget*>(&view)) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            swap(view, item->text(), [item](const QString& text) { item->setText(text); });
        }
    }
}

void ShownFolder::swap(QWidget& owner, const QString& text, const std::function<void(const QString&)>& setText)
{
    if (!text.contains(m_real))
        return;
    // Table and list items send no signals of their own; their view does, so the view is passed as
    // the owner and silenced.
    const QSignalBlocker quiet(&owner);
    setText(QString(text).replace(m_real, m_shown));
    // The whole old text is kept rather than replaced backwards, since a text that already named
    // the shown folder would otherwise come back changed. The blocker is made again because the
    // first one ends with this call.
    m_giveBack.emplace_back([&owner, text, setText] {
        const QSignalBlocker quiet(&owner);
        setText(text);
    });
}

} // namespace vorn

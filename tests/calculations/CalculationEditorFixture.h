#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/TableRows.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

namespace vorn::test {

// The fixture of a calculation editor's tests: the list window List and its editor opened
// as a user opens them, the answers for the boxes, and the tables of the base as text.
// Today is the test's until it ends.
template <class List, class Editor>
class CalculationEditorFixture : public testing::BaseFixture {
protected:
    void TearDown() override { setTodayForTests({}); }

    // The reference tables the test fills on its own are emptied first.
    void emptyTables(const QStringList& tables)
    {
        for (const QString& table : tables) {
            DbfTable t;
            t.open(base.databasePath(), table, DbfTable::Access::Exclusive);
            t.zap();
        }
    }

    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // "Добавить" of the list.
    Editor* add()
    {
        list = ui.open<List>();
        testing::UiHarness::click(list, QStringLiteral("RzBitBtn2"));
        return openWindow<Editor>();
    }

    // "Изменить" of the list on its row.
    Editor* change(int row)
    {
        list = ui.open<List>();
        list->DBGridEh1->selectRow(row);
        testing::UiHarness::click(list, QStringLiteral("RzBitBtn3"));
        return openWindow<Editor>();
    }

    static void set(QWidget* window, const QString& control, const QString& text)
    {
        testing::UiHarness::setText(window, control, text);
    }
    static QString text(QWidget* window, const QString& control) { return testing::UiHarness::text(window, control); }

    // The label inside `parent` that shows `text` with its "\r" breaks as lines, or none.
    static QLabel* labelShowing(const QWidget* parent, const QString& text)
    {
        QString shown = text;
        shown.replace(u'\r', u'\n');
        for (QLabel* label : parent->findChildren<QLabel*>()) {
            if (label->text() == shown)
                return label;
        }
        return nullptr;
    }

    // The cell lies within the view of its scroll box side to side, with nothing to scroll
    // sideways; the box's page must be in front.
    static ::testing::AssertionResult seenAcross(const QWidget* window, const QString& box, const QString& cell)
    {
        testing::UiHarness::settle();
        const auto* area = testing::UiHarness::control<QScrollArea>(window, box);
        const QWidget* edit = testing::UiHarness::control(window, cell);
        const QRect place(edit->mapTo(area->viewport(), QPoint(0, 0)), edit->size());
        const QRect view = area->viewport()->rect();
        if (area->horizontalScrollBar()->maximum() > 0 || place.left() < view.left() || place.right() > view.right())
            return ::testing::AssertionFailure() << cell.toStdString() << " spans " << place.left() << ".."
                                                 << place.right() << ", the view of " << box.toStdString() << " 0.."
                                                 << view.right() << " scrolling sideways by "
                                                 << area->horizontalScrollBar()->maximum();
        return ::testing::AssertionSuccess();
    }

    // The band's text lies over the cells `first` to `last` and above them.
    static ::testing::AssertionResult bandOver(const QWidget* window, const QLabel* band, const QString& first,
                                               const QString& last)
    {
        if (band == nullptr)
            return ::testing::AssertionFailure() << "no band";
        const QWidget* content = band->parentWidget();
        const QWidget* left = testing::UiHarness::control(window, first);
        const QWidget* right = testing::UiHarness::control(window, last);
        const int from = left->mapTo(content, QPoint(0, 0)).x();
        const int to = right->mapTo(content, QPoint(right->width() - 1, 0)).x();
        const QRect place = band->geometry();
        if (place.left() < from || place.right() > to || place.bottom() >= left->mapTo(content, QPoint(0, 0)).y())
            return ::testing::AssertionFailure() << "band at " << place.left() << ".." << place.right()
                                                 << " over cells " << from << ".." << to;
        return ::testing::AssertionSuccess();
    }

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }

    List* list = nullptr;
};

} // namespace vorn::test

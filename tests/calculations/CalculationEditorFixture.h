#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "shell/testing/TestBase.h"
#include "tests/forms1996/TableRows.h"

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

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }

    List* list = nullptr;
};

} // namespace vorn::test

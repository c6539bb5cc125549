#pragma once

#include "platform/data/Dataset.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/BookPanel.h"
#include "foundation/kit/Picking.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace vorn {

class Button;
class DataGrid;
class DbfDataset;

// The search field above the grid: every change of its text puts the list on the first row
// whose key in the display order is not less than the text (an empty text: the first row);
// Enter in it does what a double click on the grid does.
struct BookSearch {
    QString caption; // empty: the book has no search field
    int maxLength = 0;
    bool upperCase = false;
    bool takesFocus = false; // the field, not the grid, has the focus while browsing
};

// A book refusing a row whose key in the display order is already there: the typed value
// of the field is looked up, the row being changed included.
struct BookUnique {
    QString field;   // empty: nothing is refused
    QString message;
};

// The groups a book's rows belong to by a number field (1 for the first item of the list):
// a list above the grid (RzComboBox1) chooses the group that the book shows, and every row
// saved goes into the group chosen at that moment.
struct BookGroups {
    QString field; // empty: the book has no groups
    QStringList items;
    int initial = 0; // the item chosen when the book opens
};

// Everything that tells one reference book from another.
struct BookDescription {
    QString objectName; // of the window ("fDolgn")
    QString table;      // in the folder of the current base
    QString orderTag;   // the display order, which the search and the unique test use
    QString title;
    QString heading;    // of the edit panel
    QList<GridColumn> columns;
    QList<BookInput> inputs; // in the panel's order, which is also the order of the checks; none: a read-only list
    QString rowKey;          // the field that numbers new rows (see newBookKey); empty: rows have none
    QList<std::pair<QString, QVariant>> newRowValues; // fields a new row starts with besides the inputs
    BookSearch search;
    BookUnique unique;
    QString deleteQuestion;
    QList<PickedValue> picks; // what "Выбрать" writes into the window that opened the book
    RowColour rowColour;
    BookGroups groups = {};
    QString pickButton = QStringLiteral("RzBitBtn7"); // "Выбрать"; empty: the book picks nothing
};

// The window of a reference book: one table of the current base in a grid, rows added,
// changed and deleted through a hidden edit panel, and "Выбрать" when an editor opened the
// book as a picker (the pick contract, see pickRow); from the main menu "Выбрать" is
// disabled. A book without inputs is a read-only list with only "Выбрать" and "Выход".
//
// While the panel is open the list, its search, its group list and every button but "Выбрать"
// are disabled; the panel's inputs are not bound to the row, so the table changes only when
// "Сохранить" passes every check (the panel then closes) and at "Удалить". "Выбрать" and
// "Выход" end the book in either state, dropping an open panel.
//
// Books that are more than one table (periods, payer categories and their rates) add their
// rules through the protected hooks below.
class BookWindow : public WorkingWindow {
    Q_OBJECT

public:
    DbfDataset* const Dbf;
    DataGrid* const DBGridEh1;

    const BookDescription& book() const { return m_book; }
    bool panelOpen() const { return m_panelOpen; }
    // Whether the open panel adds a row (else it changes the current one).
    bool adding() const { return m_adding; }

    void RzBitBtn1Click(); // "Выход"
    void RzBitBtn2Click(); // "Добавить"
    void RzBitBtn3Click(); // "Изменить"
    void RzBitBtn4Click(); // "Удалить"
    void RzBitBtn5Click(); // "Сохранить"
    void RzBitBtn6Click(); // "Отмена"
    void RzBitBtn7Click(); // "Выбрать"
    // A double click on the grid: "Выбрать" when it is enabled, otherwise "Изменить"; nothing
    // in a read-only list.
    void DBGridEh1DblClick();
    // Another group chosen: the list shows its rows from the first.
    void RzComboBox1Change();
    // A picking editor keeps the list to the group of its forms (counted from 0).
    void lockGroup(int index);

protected:
    BookWindow(QWidget* parent, const BookDescription& book);

    void formShow() override;

    // "Выбрать": the description's picks from the current row, then the book closes.
    virtual void pick();

    // Before the panel is emptied for a new row (adding) or filled from the current one:
    // what the inputs may take.
    virtual void preparePanel(bool /*adding*/) {}
    // After the panel was emptied for a new row: what a new row starts with.
    virtual void presetNew() {}
    // The input that has the focus when the panel opens; the first one unless told.
    virtual QWidget* focusedInput(bool adding) const;
    // After the inputs' own checks passed: the book's further checks, which refuse() a save.
    virtual bool checkRow() { return true; }
    // The row being saved, after the inputs were stored into it: what the book writes besides.
    virtual void completeRow(Dataset& /*row*/, bool /*adding*/) {}
    // "Удалить" after the user agreed: the current row goes (the book's dependants first).
    virtual void removeRow();
    // After the panel closed and the buttons were enabled again.
    virtual void browsing() {}
    // After the list switched to another group and went to its first row.
    virtual void groupChanged() {}

    // A further button of the button column, disabled while a panel is open.
    Button* addButton(const QString& name, const QString& caption, std::function<void()> handler);
    // Shows only the rows that pass the test as well (and the group's).
    void keepRowsWhere(Dataset::RowFilter test);
    // Locks what an open panel locks, or unlocks it; for a second panel of the window.
    void setLocked(bool locked);
    void lockWithPanel(QWidget* control);

    // The group list; null in a book without groups.
    QComboBox* groupList() const { return m_groups; }
    int groupIndex() const;
    BookPanel* panel() const { return m_panel; }
    QWidget* input(const QString& field) const;
    QLabel* titleLabel() const { return m_title; }
    // The column of the list area below the title, for further lists.
    QVBoxLayout* listColumn() const { return m_listColumn; }
    bool hasRow() const;
    bool refuse(const QString& message, QWidget* input);
    // Puts the list on the row that passes the filter again (after a change that it tests).
    void refilter();

private:
    Button* button(QWidget* parent, const QString& name, const QString& caption, void (BookWindow::*handler)());
    bool readOnly() const { return m_book.inputs.isEmpty(); }
    bool passes(const Dataset& row) const;
    void openPanel(bool adding);
    void browse();
    void focusList();
    bool check();
    void write();
    void search(const QString& text);

    const BookDescription m_book;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QVBoxLayout* m_buttonColumn = nullptr;
    QComboBox* m_groups = nullptr;
    bool m_groupsFree = true; // whether the group list was enabled before a panel locked it
    BookPanel* m_panel = nullptr;
    QWidget* m_uniqueInput = nullptr;
    QLineEdit* m_search = nullptr;
    Button* m_pick = nullptr;
    QList<QWidget*> m_locked; // while a panel is open: "Выход", "Добавить", "Изменить", "Удалить", ...
    QList<Dataset::RowFilter> m_rowTests;
    bool m_panelOpen = false;
    bool m_adding = false;
};

} // namespace vorn

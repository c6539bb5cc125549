#pragma once

#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/WorkingWindow.h"
#include "shell/kit/Picking.h"

#include <QList>
#include <QVariant>
#include <utility>

class QLineEdit;

namespace vorn {

class Button;
class DataGrid;
class DbfDataset;

// An input of a book's edit panel, bound to a field of the row.
struct BookInput {
    enum class Kind {
        Text,   // a text edit
        Date,   // a date edit; untouched it stores an empty date
        Choice, // a list of shown texts with their stored values, no typing
    };
    Kind kind = Kind::Text;
    QString control;           // object name
    QString caption;
    QString field;
    int maxLength = 0;         // text: characters it takes; 0: no limit of its own
    bool upperCase = false;    // text: typed letters become capitals
    QString allowed = {};      // text: the only characters typing passes; empty: any
    QList<std::pair<QString, QString>> choices = {}; // choice: shown text and stored value
    QString emptyMessage = {}; // saving with the input left empty is refused with it; empty: it may stay empty
};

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
};

// The window of a reference book: one table of the current base in a grid, rows added,
// changed and deleted through a hidden edit panel, and "Выбрать" when an editor opened the
// book as a picker (the pick contract, see pickRow); from the main menu "Выбрать" is
// disabled. A book without inputs is a read-only list with only "Выбрать" and "Выход".
//
// While the panel is open the list, its search and every button but "Выбрать" are disabled;
// the panel's inputs are not bound to the row, so the table changes only when "Сохранить"
// passes every check (the panel then closes) and at "Удалить". "Выбрать" and "Выход" end
// the book in either state, dropping an open panel.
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

protected:
    BookWindow(QWidget* parent, const BookDescription& book);

    void formShow() override;

    // "Выбрать": the description's picks from the current row, then the book closes.
    virtual void pick();

private:
    QWidget* buildPanel();
    Button* button(QWidget* parent, const QString& name, const QString& caption, void (BookWindow::*handler)());
    QWidget* buildInput(const BookInput& input);
    bool readOnly() const { return m_book.inputs.isEmpty(); }
    void limitToFields();
    bool hasRow() const;
    void openPanel(bool adding);
    void browse();
    void focusList();
    bool check();
    bool refuse(const QString& message, QWidget* input);
    void write();
    void search(const QString& text);

    const BookDescription m_book;
    FieldBinding m_fields{this};
    QList<QWidget*> m_inputs; // of m_book.inputs, in order
    QWidget* m_panel = nullptr;
    QWidget* m_uniqueInput = nullptr;
    QLineEdit* m_search = nullptr;
    Button* m_pick = nullptr;
    QList<Button*> m_browseButtons; // "Выход", "Добавить", "Изменить", "Удалить"
    bool m_panelOpen = false;
    bool m_adding = false;
};

} // namespace vorn

#pragma once

#include "platform/ui/FieldBinding.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>

class QFrame;
class QPushButton;

namespace vorn {

class CalculationEditor;
class DataGrid;
class Dataset;
class DbfDataset;
class LineEdit;
class NumberEdit;
class PersonChooser;
struct GridColumn;

// The persons of a calculation (the disabled workers of RSV-1, the farm members of RSV-2):
// the grid `DBGridEh2` on a page with "Добавить" `RzBitBtn3`, "Изменить" `RzBitBtn4` and
// "Удалить" `RzBitBtn5` beside it, and the row panel `RzPanel2` "Введите данные на
// сотрудника" with "Фамилия:" `RzEdit2`, "Имя:" `RzEdit3`, "Отчество:" `RzEdit4`, the
// editor's own rows, the four sums `RzSpinEdit1` to `RzSpinEdit4`, and its buttons:
// "Сохранить" `RzBitBtn6`, the cancel `RzBitBtn7`, "Выбрать" `RzBitBtn8` (the person
// chooser) and the editor's own. A person is written to the child table at once when saved.
// The editor builds it in steps, in the order its controls stand.
class PersonRows : public QObject {
public:
    // What the editor adds to each step; every rule is optional.
    struct Rules {
        std::function<bool()> mayOpen;                       // false: the panel stays closed
        std::function<void()> cleared;                       // a new person: the editor's defaults
        std::function<void(const Dataset& row)> loaded;      // a person edited: the editor's hand-set controls
        std::function<bool()> accepted;                      // the editor's checks after the names
        std::function<void(Dataset& row)> stored;            // the editor's hand-set fields
        std::function<void(const Dataset& person)> chosen;   // a person taken from the chooser
    };
    struct Button {
        QString name;
        QString caption;
        QRect rect;
    };

    PersonRows(CalculationEditor& editor, QWidget* page, const QRect& grid, const GridColumn& lastColumn);

    void placePanel(const QRect& rect);
    // A row of the panel under the last: its label placed; returns the row's top.
    int addRow(const QString& label);
    // A control of an added row loaded from and stored into the person's field.
    void bind(QWidget* control, const QString& field);
    // The four sums under the rows, kept in `fields` as whole numbers.
    void addSums(const QStringList& labels, const QStringList& fields);
    // The panel's buttons in their order; the chooser is placed with them.
    QList<QPushButton*> placeButtons(const QList<Button>& buttons);

    // At each opening and closing of the editor.
    void start();
    void stop();

    void RzBitBtn3Click(); // "Добавить"
    void RzBitBtn4Click(); // "Изменить"
    void RzBitBtn5Click(); // "Удалить"
    void RzBitBtn6Click(); // "Сохранить"
    void RzBitBtn7Click(); // the cancel

    // Whether the panel changes the current person rather than adding one.
    bool changing() const { return m_mode == 1; }

    Rules rules;
    DataGrid* DBGridEh2;
    QPushButton* RzBitBtn3;
    DbfDataset* rows = nullptr; // the child table, set while the editor is open
    QFrame* RzPanel2 = nullptr;
    LineEdit* RzEdit2 = nullptr;
    LineEdit* RzEdit3 = nullptr;
    LineEdit* RzEdit4 = nullptr;
    QList<NumberEdit*> sums;
    PersonChooser* chooser = nullptr;

private:
    void openPanel();

    CalculationEditor& m_editor;
    FieldBinding m_fields;
    QStringList m_sumFields;
    int m_nextRow = 32;
    int m_mode = 0;
};

} // namespace vorn

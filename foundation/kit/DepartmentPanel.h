#pragma once

#include <QFrame>
#include <QList>
#include <memory>

namespace vorn {

class BusyPanel;
class Button;
class DataGrid;
class DbfDataset;
class ListActions;

// The hidden panel "Выберите отделы" of the windows that export or list only some departments:
// a grid over otdel.dbf whose ticks (its field check, which every such window shares) choose
// the departments, and the buttons "Принять", "Отметить все" and "Разметить все". The window
// lays it over itself, opens it from its "Выбрать" and runs its own handler on "Принять", which
// takes the ticked departments; the other two buttons tick or clear every row.
class DepartmentPanel : public QFrame {
    Q_OBJECT

public:
    static inline const QString noneChosen =
        QStringLiteral("Не выбрано ни одного отдела!\rДля выбора отделов нажмите кнопку \"Выбрать\".");

    // The object names of the buttons "Принять", "Отметить все" and "Разметить все".
    struct ButtonNames {
        QString accept;
        QString markAll;
        QString clearAll;
    };

    // `table` is the window's dataset for otdel.dbf; `busy` shows while every tick changes.
    DepartmentPanel(QWidget* window, DbfDataset& table, BusyPanel& busy, const ButtonNames& names);
    ~DepartmentPanel() override;

    DataGrid* grid() const { return m_grid; }
    Button* acceptButton() const { return m_accept; }

    // Opens the table and shows the panel in the middle of the window.
    void open();
    // Hides the panel, closes the table and gives the codes of the ticked departments.
    QList<qint64> accept();
    void markAll();
    void clearAll();

private:
    DbfDataset& m_table;
    DataGrid* m_grid;
    Button* m_accept;
    std::unique_ptr<ListActions> m_marks;
};

} // namespace vorn

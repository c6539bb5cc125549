#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace vorn {

class DataGrid;
class Dataset;
class DbfDataset;
class LineEdit;
class ListSearch;
class WorkingWindow;

// "Выберите сотрудника": the insured persons of the base over a row panel of an editor
// (`RzPanel3`): the grid `DBGridEh1` (the dismissed on sky blue) ordered and searched by name
// or, after a click on the title "Страховой", by insurance number (`RzEdit7` under its
// label `RzLabel14`), "Выбрать" `RzBitBtn9` (also Enter in the search box or the grid, and a
// double click) and "Отмена" `RzBitBtn10`. While it is open the buttons of the panel under
// it are disabled. The chooser only hands the chosen person over; nothing links the row
// typed to the person record.
class PersonChooser : public QObject {
    Q_OBJECT

public:
    using Chosen = std::function<void(const Dataset& person)>;

    PersonChooser(WorkingWindow& window, const QRect& geometry, QList<QPushButton*> panelButtons, Chosen chosen);

    QFrame* RzPanel3;
    DbfDataset* Dbf;

    // At each opening of the editor: every person, ordered by name, on the first.
    void start();
    void stop();

    void open();
    void RzBitBtn9Click();  // "Выбрать"
    void RzBitBtn10Click(); // "Отмена"

private:
    QList<QPushButton*> m_panelButtons;
    Chosen m_chosen;
    DataGrid* DBGridEh1;
    LineEdit* RzEdit7;
    QLabel* RzLabel14;
    ListSearch* m_search;
};

} // namespace vorn

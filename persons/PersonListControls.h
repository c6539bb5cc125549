#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

namespace vorn {

class DataGrid;
class Dataset;
class DbfDataset;
class LineEdit;
class ListSearch;

// A person row of spisok.dbf as the grids of persons show it: "family name father", and the
// sky-blue background of the dismissed (none for the others).
QString personFio(const Dataset& row);
QColor dismissedColour(const Dataset& row);

// The persons part of a list window over spisok.dbf: the grid (the dismissed on sky blue),
// the search by insurance number, name or personnel number (RzEdit1, its label RzLabel2 and
// the kinds in RzRadioGroup1 "Чего изволите?"), and the filter of all, working or dismissed
// persons (RzComboBox1, "Фильтр по сотрудникам:"). The window keeps its own handlers for
// acting on a person; a double click on a person and Enter in the search box are its to
// connect.
class PersonListControls : public QObject {
    Q_OBJECT

public:
    // Items of RzRadioGroup1 (the orders of the persons) and of RzComboBox1.
    enum SearchKind { BySnils = 0, ByName = 1, ByTabnum = 2 };
    enum Filter { All = 0, Working = 1, Dismissed = 2 };

    // Where the controls lie on the window's frame.
    struct Layout {
        QRect search;  // the label above the box
        QRect filter;  // likewise
        QRect kinds;
        QRect grid;
        // The kinds in the top right corner of a list whose grid lies below its search.
        static constexpr QRect cornerKinds{644, 4, 150, 80};
    };
    struct Grid {
        bool marks = false;   // a check-box column of the mark `check` first
        QString heading = {}; // a title over the columns ("Сотрудники"), or none
    };

    PersonListControls(QWidget* window, QWidget* frame, DbfDataset& persons, const Grid& grid, const Layout& layout);

    DataGrid* DBGridEh1;
    LineEdit* RzEdit1;
    QLabel* RzLabel2;
    QComboBox* RzComboBox1;
    QButtonGroup* RzRadioGroup1;

    // At each opening, once the persons are open: all of them, ordered and searched by name.
    void start();

    void RzComboBox1Change();
    void RzRadioGroup1Changing(int item);

private:
    DbfDataset& m_persons;
    ListSearch* m_search = nullptr;
};

} // namespace vorn

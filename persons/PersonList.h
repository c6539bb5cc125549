#pragma once

#include "platform/ui/DatasetTableModel.h"

#include <QObject>
#include <QRect>

class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

namespace vorn {

class DataGrid;
class DbfDataset;
class LineEdit;
class ListSearch;

// The person half of the list windows over spisok.dbf: the search box with its caption, the
// filter of working and dismissed persons, the choice of search kind ("Чего изволите?") and
// the grid of persons with the dismissed on sky blue. The search works on the tag of the
// kind chosen; the filter decides what the grid, counting and marking see.
class PersonList : public QObject {
    Q_OBJECT

public:
    // Items of RzRadioGroup1 and the orders of the list.
    enum SearchKind { BySnils = 0, ByName = 1, ByTabnum = 2 };
    // Items of RzComboBox1.
    enum Filter { All = 0, Working = 1, Dismissed = 2 };

    // Lays the controls out on the panel above and beside the grid at `gridRect`, whose
    // columns name the fields snils, fio and tabnum (see fioColumn) among others.
    PersonList(QWidget* panel, DbfDataset& persons, const QList<GridColumn>& columns, const QRect& gridRect);

    static GridColumn fioColumn(const QString& title, int width);

    // At every opening: all persons, ordered and searched by name.
    void reset();

    LineEdit* RzEdit1;
    QLabel* RzLabel2;
    QComboBox* RzComboBox1;
    QButtonGroup* RzRadioGroup1;
    DataGrid* DBGridEh1;

private:
    void filterChanged();

    DbfDataset& m_persons;
    ListSearch* m_search;
};

} // namespace vorn

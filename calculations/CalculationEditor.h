#pragma once

#include "calculations/CalculationTitle.h"
#include "foundation/kit/EditorWindow.h"

class QPushButton;
class QTabWidget;

namespace vorn {

class DataGrid;
class DbfDataset;

// The base of the calculation editors (RSV-1, RSV-2, RV-3): the heading with the page
// control `RzPageControl1` whose first page is the title page, "Сохранить" (`RzBitBtn1`) and
// "Отменить" (`RzBitBtn2`) at the foot, the calculation's row on the list window and the
// child tables that hold the calculation's rows. A row of a child table is written at once
// when accepted, the calculation's row on "Сохранить". "Отменить" never asks: a new
// calculation loses the rows written for it, an edited one keeps them.
class CalculationEditor : public EditorWindow {
    Q_OBJECT

public:
    void RzBitBtn2Click(); // "Отменить"

protected:
    struct Form {
        QString objectName;
        QString heading;        // of the editor
        QString titleHeading;   // of the title page
        QString calculations;   // the list window's dataset of the calculations
        TitleFields::Layout title;
    };

    // A child table: found on the list window by its dataset name, opened on its tag and
    // ranged to the calculation's rows, shown in its grid; `rows` is set to it when open.
    struct ChildTable {
        QString dataset;
        QString file;
        QString tag;
        DataGrid* grid;
        DbfDataset** rows;
    };

    CalculationEditor(QWidget* parent, const Form& form);

    // "Сохранить" and "Отменить", placed by the editor after its pages and its calculation
    // button, if it has one.
    void placeSaveAndCancel(QWidget* calculationButton = nullptr);
    // What a row panel disables while it is open: the pages, "Сохранить", "Отменить" and the
    // calculation button.
    QList<QWidget*> lockedByPanels() const;
    // The child tables of the calculation, given once by the editor.
    void setChildTables(const QList<ChildTable>& tables);
    void openChildTables();
    void closeChildTables();
    void discard() override;
    // A row of a child table begun for a panel's "Сохранить": the current row when the
    // panel edits it (mode 1), else a new row of the calculation.
    void beginChildRow(DbfDataset& rows, int mode) const;

    Dataset& calculations() const;
    int year() const;

    QTabWidget* RzPageControl1;
    TitleFields* title;
    QPushButton* RzBitBtn1 = nullptr;
    QPushButton* RzBitBtn2 = nullptr;

private:
    QString m_calculations;
    QWidget* m_calculationButton = nullptr;
    QList<ChildTable> m_childTables;
};

} // namespace vorn

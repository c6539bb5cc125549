#pragma once

#include "calculations/CalculationTitle.h"
#include "calculations/CellBinding.h"
#include "foundation/kit/EditorWindow.h"

#include <memory>

class QPushButton;
class QTabWidget;

namespace vorn {

class DataGrid;
class DbfDataset;
class DbfRateTables;
class PersonRows;
struct GridColumn;

// The base of the calculation editors (RSV-1, RSV-2, RV-3): the heading with the page
// control `RzPageControl1` whose first page is the title page, "Сохранить" (`RzBitBtn1`) and
// "Отменить" (`RzBitBtn2`) at the foot, the calculation's row on the list window and the
// child tables that hold the calculation's rows. A row of a child table is written at once
// when accepted, the calculation's row on "Сохранить". "Отменить" never asks: a new
// calculation loses the rows written for it, an edited one keeps them. The editors with
// persons (RSV-1, RSV-2) have their grid, row panel and chooser in `persons`.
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
        bool rates = false;     // the tariff tables are open while the editor is shown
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
    ~CalculationEditor() override;

    // The title page loaded or proposed, the editor's cells loaded, the child tables and the
    // person chooser opened, the title page shown.
    void formShow() override;
    void formClose() override;
    // The title page's checks, the editor's, then the key's.
    bool check() override;
    // The calculation's row: the title page, then the editor's cells.
    void write(RowWrites& writes) override;

    // What the editor adds: its lists filled from the base before the title page is loaded
    // and its pages put back to the top; its checks; its cells loaded and stored.
    virtual void startPages(const QString& databasePath);
    virtual bool checkPages();
    virtual void loadCells(const Dataset& row) = 0;
    virtual void storeCells(Dataset& row) = 0;

    // The persons of the calculation on the page: their grid there, their row panel and its
    // chooser built by the editor in steps.
    PersonRows* addPersonRows(QWidget* page, const QRect& grid, const GridColumn& lastColumn);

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
    const DbfRateTables& rates() const;

    QTabWidget* RzPageControl1;
    TitleFields* title;
    QPushButton* RzBitBtn1 = nullptr;
    QPushButton* RzBitBtn2 = nullptr;
    PersonRows* persons = nullptr;

private:
    friend class PersonRows;

    QString m_calculations;
    bool m_opensRates;
    std::unique_ptr<DbfRateTables> m_rates;
    QWidget* m_calculationButton = nullptr;
    QList<ChildTable> m_childTables;
};

// A calculation editor over its sheet of cells, tied to the cell edits once the editor has
// placed them (`bindCells`).
template <class Sheet>
class SheetEditor : public CalculationEditor {
protected:
    using CalculationEditor::CalculationEditor;
    // The cells go with the window's children, after the sheet: they must not reach it then.
    ~SheetEditor() override { delete m_cells; }

    void bindCells() { m_cells = new CellBinding(m_sheet, this); }
    void loadCells(const Dataset& row) override { m_sheet.loadCalculation(row); }

    Sheet m_sheet;

private:
    CellBinding* m_cells = nullptr;
};

} // namespace vorn

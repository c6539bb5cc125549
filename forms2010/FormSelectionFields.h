#pragma once

#include "forms2010/FormSelection.h"
#include "forms2010/SelectedFormQueries.h"

#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;

namespace vorn {

class CodeComboBox;
class DbfDataset;
class DepartmentFilter;
class DepartmentPanel;
class NumberEdit;

// The selection controls of the batch, list and statistics windows of the forms from 2010,
// one labelled row each, in this order: document type, list order, calendar year, reporting
// period (a spin edit, or the list of the chosen year's codes), payer category, kind of
// information and the department filter with its panel. A window names the rows it has (their
// object names are its own) and checks them before it runs.
class FormSelectionFields : public QWidget {
    Q_OBJECT

public:
    // The object names of the rows a window has; an empty name leaves the row out.
    struct Rows
    {
        QString typeList;     // "Тип документов:"
        QString orderList;    // "Сортировка по:"
        QString yearList;     // "Календарный год:"
        QString periodEdit;   // "Отчетный период:" 0 to 4
        QString periodList;   // "Отчетный период:" the codes of the chosen year
        QString categoryList; // "Категория:"
        QString kindList;     // "Тип сведений:"
        bool departments = false;
        // The check of the year: its message, and whether the period must fit the year.
        QString yearMissing = QStringLiteral("Календарный год\rдолжен быть указан.");
        bool periodFitsYear = false;

        // The rows of the batch windows: type, year, period, category and kind.
        static Rows batch();
    };

    // The department panel, when there is one, is laid over `window`.
    FormSelectionFields(const Rows& rows, QWidget* window);
    ~FormSelectionFields() override;

    // A row of the window's own under these, its field lined up with theirs.
    void addRow(const QString& label, QWidget* field);

    // Fills the year and category lists from the current base and sets every row to its
    // start: no type, the first order, no year, period 0 or none, "ВСЕ", "ВСЕ", no department
    // filter.
    void fill();
    // The checks of the rows in their order: the first that fails says why, takes the focus
    // and gives false.
    bool check();

    FormSelection selection() const;
    ListOrder order() const;
    // The persons' departments when the filter is on; an empty list stands for every one.
    std::optional<QList<qint64>> departments() const;

    CodeComboBox* typeList = nullptr;
    QComboBox* orderList = nullptr;
    QComboBox* yearList = nullptr;
    NumberEdit* periodEdit = nullptr;
    QComboBox* periodList = nullptr;
    QComboBox* categoryList = nullptr;
    CodeComboBox* kindList = nullptr;
    QCheckBox* RzCheckBox1 = nullptr; // "Выгружать только отделы:"
    DepartmentPanel* RzPanel3 = nullptr;
    DbfDataset* Dbf_otdel = nullptr;

    void yearChanged();    // refills the period list

signals:
    // The department panel opened (true) or closed: the window's own buttons wait meanwhile.
    void departmentPanelShown(bool shown);

private:
    bool refuse(const QString& message, QWidget* control);
    QString periodText() const;

    Rows m_rows;
    QFormLayout* m_form;
    DepartmentFilter* m_departmentFilter = nullptr;
};

} // namespace vorn

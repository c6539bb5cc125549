#pragma once

#include "calculations/CalculationEditor.h"
#include "calculations/Rsv1Sheet.h"


class QComboBox;
class QFrame;
class QPushButton;
class QScrollArea;

namespace vorn {
struct CellGrid;
class DataGrid;
class DateEdit;
class DbfDataset;
} // namespace vorn

// "Расчет страховых взносов РСВ-1": one RSV-1 calculation on seven pages: the title page,
// section 1, the tariff rows of section 2 (each typed in the panel RzPanel4), section 3,
// the disabled workers of section 4.1 (panel RzPanel2, with the person chooser RzPanel3),
// section 4.2 and section 5. It writes the list window's Dbf_Rsv1, Dbf_Rsv1zl and
// Dbf_Rsv1ras: a row of a panel at once when accepted, the calculation's row on "Сохранить".
// "Отменить" never asks: a new calculation loses the rows written for it, an edited one
// keeps every row and the section-2 totals already written.
class TfRsv1zl : public vorn::SheetEditor<vorn::Rsv1Sheet> {
    Q_OBJECT

public:
    explicit TfRsv1zl(QWidget* parent);

    void RzBitBtn17Click(); // "Расчет взносов раздела 3"
    void RzBitBtn14Click(); // "Добавить" of section 2
    void RzBitBtn15Click(); // "Изменить" of section 2
    void RzBitBtn16Click(); // "Удалить" of section 2
    void RzBitBtn11Click(); // "Расчет взносов" of the tariff row
    void RzBitBtn12Click(); // "Сохранить" of the tariff row
    void RzBitBtn13Click(); // "Отменить" of the tariff row

protected:
    void startPages(const QString& databasePath) override;
    bool checkPages() override;
    void storeCells(vorn::Dataset& row) override;

private:
    void buildTariffPanel();
    void buildWorkerPanel();
    QWidget* addPage(const QString& caption, const QString& heading);
    // The cells of a page or of the tariff row, their lines named as the tariff row names them.
    QScrollArea* addCells(vorn::CellGrid grid, QWidget* parent);
    void rebuildTariffTotals();
    bool computeLines(const QString& code, int pensionOlder, int pensionYounger, int medical, int target);

    vorn::DbfDataset* Dbf_Rsv1ras = nullptr;
    int TariffRowMode = 0;

    QPushButton* RzBitBtn17;
    QScrollArea* JvScrollBox1;
    QScrollArea* JvScrollBox3;
    QScrollArea* JvScrollBox4;
    QPushButton* RzBitBtn14;
    vorn::DataGrid* DBGridEh3;

    QFrame* RzPanel4;
    QComboBox* Tarif2;
    QScrollArea* JvScrollBox2;

    vorn::DateEdit* DBDateTimeEditEh1;
    vorn::DateEdit* DBDateTimeEditEh2;
};

#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/WorkingWindow.h"

class QComboBox;

namespace vorn {
class BusyPanel;
class DataGrid;
class NumberEdit;
} // namespace vorn

// "Сводная ведомость АДВ-10": the summary sheets of adv10.dbf of one year and quarter of
// 2001, one per payer category, which TfAdv10_red adds and edits; they are deleted, printed
// one at a time and composed from the forms of the last SZV-3 export.
class TfAdv10 : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfAdv10(QWidget* parent);
    ~TfAdv10() override;

    vorn::DbfDataset* const Dbf_adv; // limited to the chosen year and quarter
    QComboBox* Combo_ras_per;         // "Отчетный период:"
    vorn::NumberEdit* RzSpinEdit1;    // "Квартал:"
    vorn::DataGrid* DBGridEh1;
    vorn::BusyPanel* RzPanel2;

    QString yearText() const;
    QString quarterText() const;

    void RzBitBtn2Click(); // "Добавить"
    void RzBitBtn3Click(); // "Изменить"; a double click on the grid
    void RzBitBtn4Click(); // "Удалить"
    void RzBitBtn5Click(); // "Печать"
    void RzBitBtn6Click(); // "Сформировать ведомость"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;

private:
    void limit();
    void postPending();

    vorn::SqlQuery AdsQ1;
    vorn::Report frxReport1;
};

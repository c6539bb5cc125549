#pragma once

#include "platform/report/Report.h"
#include "foundation/kit/MaintenanceWindow.h"

#include <array>

class QScrollArea;

namespace vorn {
class BusyPanel;
class FormSelectionFields;
class NumberEdit;
} // namespace vorn

// "СТАТИСТИЧЕСКИЕ ДАННЫЕ по введенным формам СЗВ-6-1 и СЗВ-6-2": the 21 figures of the SZV-6
// forms of a year and period in a fixed sheet, whose total rows turn red when their parts do
// not add up, and their print. Nothing is written.
class TfStat_szv6 : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfStat_szv6(QWidget* parent);

    vorn::FormSelectionFields* fields; // Combo_ras_per, Period
    QScrollArea* sheet;
    std::array<vorn::NumberEdit*, 21> figures; // RzNumericEdit1 … RzNumericEdit21
    vorn::BusyPanel* RzPanel2;

    void RzBitBtn2Click(); // "Выбрать данные"
    void RzBitBtn4Click(); // "Печать данных"
    void RzBitBtn1Click(); // "Выход"
    // Colours the total of the group of the figure black or red.
    void markTotals();

protected:
    void formShow() override;
    void idleChanged(bool idle) override;

private:
    QWidget* buildSheet();

    vorn::Report m_report;
};

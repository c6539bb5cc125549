#pragma once

#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "foundation/kit/MaintenanceWindow.h"

namespace vorn {
class FormSelectionFields;
} // namespace vorn

// "Список форм индивидуальных сведений СЗВ-6 и СПВ-1": the printed list of the SZV-6 or SPV-1
// forms of a year and period with their main and preferential periods, optionally of some
// departments only, in the order chosen.
class TfSpis_szv6 : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfSpis_szv6(QWidget* parent);

    vorn::FormSelectionFields* fields;
    vorn::SqlQuery AdsQ2; // frxDBDataset1: the forms with their persons
    vorn::SqlQuery AdsQ3; // frxDBDataset2: the main periods of the current form
    vorn::SqlQuery AdsQ4; // frxDBDataset3: the preferential rows of the current main period

    void RzBitBtn4Click(); // "Печать списка"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;

private:
    vorn::Report m_report;
};

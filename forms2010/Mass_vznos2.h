#pragma once

#include "foundation/kit/MaintenanceWindow.h"

class QComboBox;

namespace vorn {
class FormSelectionFields;
class ProgressPanel;
} // namespace vorn

// "Перерасчет страховых взносов СЗВ-6,СПВ-1": the accrued and paid contributions of the
// SZV-6 or SPV-1 forms of a year and period recomputed in one run.
class TfMass_vznos2 : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfMass_vznos2(QWidget* parent);

    vorn::FormSelectionFields* fields;
    QComboBox* RzComboBox2; // "Действия с начислениями:"
    QComboBox* RzComboBox1; // "Действия с уплатой:"
    vorn::ProgressPanel* RzPanel2;

    void RzBitBtn4Click(); // "Рассчитать"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;
    void idleChanged(bool idle) override;
};

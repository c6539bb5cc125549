#pragma once

#include "foundation/kit/MaintenanceWindow.h"

namespace vorn {
class FormSelectionFields;
class ProgressPanel;
} // namespace vorn

// "Удаление форм индивидуальных сведений СЗВ-6 и СПВ-1": every SZV-6 or SPV-1 form of a
// year and period deleted with its periods after one question.
class TfMass_del2 : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfMass_del2(QWidget* parent);

    vorn::FormSelectionFields* fields;
    vorn::ProgressPanel* RzPanel2;

    void RzBitBtn4Click(); // "Удалить"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;
    void idleChanged(bool idle) override;
};

#pragma once

#include "foundation/kit/MaintenanceWindow.h"

namespace vorn {
class Forms1996SelectionBlock;
class ProgressPanel;
} // namespace vorn

// "Удаление форм индивидуальных сведений СЗВ": the SZV-4, SZV-3 or SZV-1 forms that a block's
// choices select deleted with their periods after one question.
class TfMass_del : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfMass_del(QWidget* parent);

    vorn::Forms1996SelectionBlock* szv4Block;
    vorn::Forms1996SelectionBlock* szv3Block;
    vorn::Forms1996SelectionBlock* szv1Block;
    vorn::ProgressPanel* RzPanel2;

    void RzBitBtn1Click(); // "Выход"
    void RzBitBtn2Click(); // SZV-4 "Удалить"
    void RzBitBtn3Click(); // SZV-3 "Удалить"
    void RzBitBtn4Click(); // SZV-1 "Удалить"

protected:
    void formShow() override;
    void idleChanged(bool idle) override;

private:
    // Checks the block, asks, then deletes the block's forms and says how many.
    void deleteChosen(vorn::Forms1996SelectionBlock& block);
};

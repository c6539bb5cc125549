#pragma once

#include "foundation/kit/MaintenanceWindow.h"

class QComboBox;
class QProgressBar;

namespace vorn {
class CodeComboBox;
} // namespace vorn

// "Массовое копирование СЗВ-4 за год": every SZV-4 form of a year with the chosen kind of
// information and correction copied into another year with its periods.
class TfMass_szv4 : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfMass_szv4(QWidget* parent);

    QComboBox* Combo_ras_per;      // the year copied from
    QComboBox* Combo_ras_per2;     // the year copied into
    vorn::CodeComboBox* RzComboBox3; // "Тип сведений:"
    vorn::CodeComboBox* RzComboBox4; // "Вид корректировки:"
    QComboBox* RzComboBox9;        // what to do with a form already there
    QProgressBar* RzProgressBar1;

    void RzBitBtn1Click(); // "Выход"
    void RzBitBtn2Click(); // "Начать копирование"

protected:
    void formShow() override;
    void idleChanged(bool idle) override;

private:
    bool check();

    QWidget* m_choices;
};

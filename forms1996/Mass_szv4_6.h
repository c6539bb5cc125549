#pragma once

#include "foundation/kit/MaintenanceWindow.h"

class QComboBox;
class QProgressBar;

namespace vorn {
class CodeComboBox;
}

// "Массовое копирование СЗВ-4 в СЗВ-6": the initial SZV-4 forms of one settlement period
// turned into SZV-6 forms of a chosen calendar year and settlement period.
class TfMass_szv4_6 : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfMass_szv4_6(QWidget* parent);

    QComboBox* Combo_ras_per;  // the SZV-4 settlement period
    QComboBox* Combo_ras_per2; // the SZV-6 calendar year
    QComboBox* period;         // the SZV-6 settlement period of that year
    vorn::CodeComboBox* RzComboBox3; // kind of information
    vorn::CodeComboBox* RzComboBox4; // kind of correction
    QComboBox* RzComboBox9;          // what to do with an SZV-6 form already there
    QProgressBar* RzProgressBar1;

    void Combo_ras_per2Change();
    void RzBitBtn2Click(); // "Начать копирование"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;
    void idleChanged(bool idle) override;

private:
    bool refuse(const QString& message, QWidget* control);
};

#pragma once

#include "forms1996/MassContributions.h"
#include "foundation/kit/MaintenanceWindow.h"

class QProgressBar;

// "Массовый перерасчет взносов": the contributions of every SZV-4, SZV-3 or SZV-1 form
// recomputed from the tariff tables, a block with a progress bar for each kind.
class TfMass_vznos : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfMass_vznos(QWidget* parent);

    QProgressBar* RzProgressBar1; // SZV-4
    QProgressBar* RzProgressBar2; // SZV-3
    QProgressBar* RzProgressBar3; // SZV-1

    void RzBitBtn1Click(); // "Выход"
    void RzBitBtn2Click(); // SZV-4 "Начать перерасчет"
    void RzBitBtn3Click(); // SZV-3 "Начать перерасчет"
    void RzBitBtn4Click(); // SZV-1 "Начать перерасчет"

private:
    void runKind(vorn::Forms1996Kind kind, QProgressBar* progress);
};

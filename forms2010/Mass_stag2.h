#pragma once

#include "forms/ServiceTypeBatch.h"

// "Массовое определение типа стажа": the type of service of every SZV-6 form and of every
// SPV-1 form derived again from its periods, a block with a progress bar for each kind. The
// structure update drives it by code after a rebuild (AutoMode 1: no closing message).
class TfMass_stag2 : public vorn::ServiceTypeBatch
{
    Q_OBJECT

public:
    explicit TfMass_stag2(QWidget* parent);

    // The run of the structure update: both kinds, then "Выход".
    static void drive(QWidget* parent);

    QProgressBar* RzProgressBar1;
    QProgressBar* RzProgressBar2;

    void RzBitBtn1Click(); // "Выход"
    void RzBitBtn2Click(); // SZV-6 "Начать определение"
    void RzBitBtn3Click(); // SPV-1 "Начать определение"

private:
    void runKind(const QString& kind, QProgressBar* progress);
};

#pragma once

#include "forms/ServiceTypeBatch.h"

// "Массовое определение типа стажа": the type of service of every SZV-4, SZV-3 and SZV-1
// form derived again from its periods, a block with a progress bar for each kind.
class TfMass_stag : public vorn::ServiceTypeBatch
{
    Q_OBJECT

public:
    explicit TfMass_stag(QWidget* parent);

    QProgressBar* RzProgressBar1; // SZV-4
    QProgressBar* RzProgressBar2; // SZV-3
    QProgressBar* RzProgressBar3; // SZV-1

    void RzBitBtn1Click(); // "Выход"
    void RzBitBtn2Click(); // SZV-4 "Начать определение"
    void RzBitBtn3Click(); // SZV-3 "Начать определение"
    void RzBitBtn4Click(); // SZV-1 "Начать определение"

private:
    void runKind(const QString& kind, QProgressBar* progress, bool subdivisionTest);
};

#pragma once

#include "calculations/CalculationList.h"

// "Расчет взносов РВ-3": the RV-3 calculations of the base (rv3.dbf, no child rows) with
// line 130, the contributions due at the additional tariff.
class TfRv3 : public vorn::CalculationList
{
    Q_OBJECT

public:
    explicit TfRv3(QWidget* parent);

    vorn::DbfDataset* Dbf_Rv3;
};

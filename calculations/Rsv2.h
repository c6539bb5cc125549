#pragma once

#include "calculations/CalculationList.h"

// "Расчет страховых взносов РСВ-2": the yearly calculations of a head of a peasant farm
// (rsv2.dbf with the periods of activity of rsv2p.dbf and the members of rsv2zl.dbf) with
// line 110 of each fund.
class TfRsv2 : public vorn::CalculationList
{
    Q_OBJECT

public:
    explicit TfRsv2(QWidget* parent);

    vorn::DbfDataset* Dbf_Rsv2;
    vorn::DbfDataset* Dbf_Rsv2p;  // closed unless a deletion, a copy or the editor runs
    vorn::DbfDataset* Dbf_Rsv2zl; // likewise
};

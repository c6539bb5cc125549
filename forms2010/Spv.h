#pragma once

#include "forms2010/Forms2010Window.h"

// "Cведения СПВ-1": the insured persons with their SPV-1 forms (spv.dbf, periods in spvs.dbf
// and spvl.dbf, numbered by num_Spv of num.dbf), built as the SZV-6 list; one template prints
// every SPV-1 form, with its preferential periods.
class TfSpv : public vorn::Forms2010Window
{
    Q_OBJECT

public:
    explicit TfSpv(QWidget* parent);

    vorn::DbfDataset* const Dbf_Spv;

protected:
    void printCurrentForm() override;
};

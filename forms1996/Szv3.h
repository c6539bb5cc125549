#pragma once

#include "forms1996/Forms1996Window.h"

// "Индивидуальные сведения СЗВ-3": the insured persons with their SZV-3 forms of 2001
// (szv3.dbf, main periods in szv3s.dbf and their extra preferential rows in szv3l.dbf,
// numbered by num_Szv3 of num.dbf), built as the SZV-4 list; every form prints as SZV-3.
class TfSzv3 : public vorn::Forms1996Window
{
    Q_OBJECT

public:
    explicit TfSzv3(QWidget* parent);

    vorn::DbfDataset* const Dbf_Szv3;

protected:
    void printCurrentForm() override;
};

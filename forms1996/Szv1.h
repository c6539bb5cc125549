#pragma once

#include "forms1996/Forms1996Window.h"

// "Индивидуальные сведения СЗВ-1": the insured persons with their SZV-1 forms of 1996–2000
// (szv1.dbf, main periods in szv1s.dbf and their extra preferential rows in szv1l.dbf,
// numbered by num_Szv1 of num.dbf), with the count of the persons shown.
class TfSzv1 : public vorn::Forms1996Window
{
    Q_OBJECT

public:
    explicit TfSzv1(QWidget* parent);

    vorn::DbfDataset* const Dbf_Szv1;

protected:
    void printCurrentForm() override;
};

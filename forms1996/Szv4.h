#pragma once

#include "forms1996/Forms1996Window.h"

// "Индивидуальные сведения СЗВ-4": the insured persons with their SZV-4 forms of 2002–2009
// (szv4.dbf, main periods in szv4s.dbf and their extra preferential rows in szv4l.dbf,
// numbered by num_szv4 of num.dbf). A form of the first type prints as SZV-4-1 with its
// preferential periods, any other as SZV-4-2.
class TfSzv4 : public vorn::Forms1996Window
{
    Q_OBJECT

public:
    explicit TfSzv4(QWidget* parent);

    vorn::DbfDataset* const Dbf_Szv4;

protected:
    void printCurrentForm() override;
};

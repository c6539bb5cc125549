#pragma once

#include "forms2010/Forms2010Window.h"

// "Индивидуальные сведения СЗВ-6": the insured persons with their SZV-6 forms (szv6.dbf,
// periods in szv6s.dbf and szv6l.dbf, numbered by num_Szv6 of num.dbf). The form is printed
// by its type: SZV-6-1 with the preferential periods, else SZV-6-2 (with the signatures on
// every page unless [Memory] Szv62p is off).
class TfSzv6 : public vorn::Forms2010Window
{
    Q_OBJECT

public:
    explicit TfSzv6(QWidget* parent);

    vorn::DbfDataset* const Dbf_Szv6;

protected:
    void printCurrentForm() override;
};

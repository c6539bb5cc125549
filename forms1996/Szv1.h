#pragma once

#include "forms2010/PersonFormsWindow.h"

#include <memory>

namespace vorn {
class ListActions;
} // namespace vorn

// "Индивидуальные сведения СЗВ-1": the insured persons with their SZV-1 forms of 1996–2000
// (szv1.dbf, main periods in szv1s.dbf and their extra preferential rows in szv1l.dbf,
// numbered by num_Szv1 of num.dbf), with the count of the persons shown.
class TfSzv1 : public vorn::PersonFormsWindow
{
    Q_OBJECT

public:
    explicit TfSzv1(QWidget* parent);
    ~TfSzv1() override;

    vorn::DbfDataset* const Dbf_Szv1;

    void RzBitBtn12Click(); // "Количество анкет"

protected:
    void printCurrentForm() override;

private:
    std::unique_ptr<vorn::ListActions> m_personActions;
};

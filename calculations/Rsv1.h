#pragma once

#include "calculations/CalculationList.h"

class QComboBox;

namespace vorn {
class CodeComboBox;
class NumberEdit;
} // namespace vorn

// "Расчет страховых взносов РСВ-1": the RSV-1 calculations of the base (rsv1.dbf with the
// section-4.1 rows of rsv1zl.dbf and the section-2 rows of rsv1ras.dbf) with line 130 of each
// fund, and beside the list's own work the building of a calculation from the SZV-6 or
// SPV-1 forms of a period (the build panel RzPanel4).
class TfRsv1 : public vorn::CalculationList
{
    Q_OBJECT

public:
    explicit TfRsv1(QWidget* parent);

    vorn::DbfDataset* Dbf_Rsv1;
    vorn::DbfDataset* Dbf_Rsv1zl;  // closed unless a deletion or copy runs
    vorn::DbfDataset* Dbf_Rsv1ras; // likewise, and while a build writes

    void RzBitBtn12Click(); // "Формирование РСВ-1 из ИС"
    void RzBitBtn13Click(); // "Сформировать" of the build panel
    void RzBitBtn14Click(); // "Отменить" of the build panel

protected:
    void formShow() override;

private:
    bool buildRefused();


    QFrame* RzPanel4;
    vorn::CodeComboBox* Tip_doc;
    QComboBox* kateg;
    vorn::CodeComboBox* Tip_sved;
    QComboBox* forma;
    QComboBox* Year_f;
    vorn::CodeComboBox* Period_f;
    vorn::NumberEdit* Korr_f;
    QComboBox* Tarif_f;
};

#pragma once

#include "forms1996/FormLists1996.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "foundation/kit/MaintenanceWindow.h"

class QComboBox;
class QFormLayout;

namespace vorn {
class CodeComboBox;
class DepartmentFilter;
class NumberEdit;
} // namespace vorn

// "Список форм индивидуальных сведений СЗВ": the printed lists of the SZV-4, SZV-3 and SZV-1
// forms, each kind with its own block of choices and order, every form with its person and
// its service periods, optionally of some departments only.
class TfSpis_szv : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfSpis_szv(QWidget* parent);

    // SZV-4
    QComboBox* RzComboBox2;          // "Сортировка по:"
    QComboBox* RzComboBox3;          // "Расчетный период:"
    QComboBox* RzComboBox4;          // "Категория:"
    QComboBox* RzComboBox8;          // "Дополнит. тариф:"
    vorn::CodeComboBox* RzComboBox6; // "Тип сведений:"
    vorn::CodeComboBox* RzComboBox7; // "Вид корректировки:"
    // SZV-3
    QComboBox* RzComboBox1;
    QComboBox* RzComboBox5;
    vorn::NumberEdit* RzSpinEdit3;   // "Квартал:"
    QComboBox* RzComboBox9;
    QComboBox* RzComboBox10;
    vorn::CodeComboBox* RzComboBox11;
    // SZV-1
    QComboBox* RzComboBox12;
    QComboBox* RzComboBox13;
    vorn::NumberEdit* RzSpinEdit1;
    QComboBox* RzComboBox14;
    vorn::CodeComboBox* RzComboBox15;

    vorn::DepartmentFilter* departments;
    vorn::SqlQuery AdsQ2; // frxDBDataset1: the forms with their persons
    vorn::SqlQuery AdsQ3; // frxDBDataset2: their periods, each form's found by num_doc

    void RzBitBtn2Click(); // SZV-4 "Печать списка"
    void RzBitBtn3Click(); // SZV-3 "Печать списка"
    void RzBitBtn4Click(); // SZV-1 "Печать списка"
    void RzBitBtn1Click(); // "Выход"

protected:
    void formShow() override;

private:
    QFormLayout* addBlock(const QString& caption, const QString& printButton, void (TfSpis_szv::*print)());
    bool refuse(const QString& message, QWidget* control);
    void print(vorn::Forms1996ListSelection selection, const QComboBox* order, const QString& templateName);

    QWidget* m_blocks;
    vorn::Report m_report;
};

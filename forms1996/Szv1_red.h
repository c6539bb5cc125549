#pragma once

#include "forms1996/FormEditing1996.h"
#include "forms1996/FormEditor1996.h"

#include <QList>
#include <QStringList>

namespace vorn {
class LineEdit;
class NumberEdit;
} // namespace vorn

// "Введите сведения формы СЗВ-1": one SZV-1 form of the person under the cursor of the list
// TfSzv1: the quarter value beside the year, the category's short name under it, the
// currency, the monthly accruals with their sick-leave part, the contributions and the
// contract. A cancelling form, or one of the category "БЕЗР", keeps no accruals,
// contributions or periods once the user agreed: its periods count as none and go with the
// save.
class TfSzv1_red : public vorn::FormEditor1996
{
    Q_OBJECT

public:
    explicit TfSzv1_red(QWidget* parent);
    ~TfSzv1_red() override;

    vorn::NumberEdit* Spin_Kvartal;
    QLabel* RzLabel_kat;
    vorn::CodeComboBox* RzComboBox4; // currency
    vorn::NumberEdit* RzSpinEdit4;   // accruals, total
    vorn::NumberEdit* RzSpinEdit5;   // of which sick-leave pay
    vorn::NumberEdit* RzSpinEdit2;   // taxable income
    vorn::NumberEdit* RzSpinEdit3;   // the employer's contributions
    vorn::NumberEdit* RzSpinEdit6;   // the insured person's contributions
    vorn::LineEdit* RzEdit1;         // contract number
    vorn::DateEdit* DBDateTimeEditEh4; // contract date
    QComboBox* RzComboBox1;          // kind of payment
    QList<vorn::NumberEdit*> Sum;    // Sum_01 … Sum_12
    QList<vorn::NumberEdit*> NETR;   // NETR_01 … NETR_12

    void Sum_01Exit();  // leaving a month's accruals
    void NETR_01Exit(); // leaving a month's sick-leave pay
    void Rasch_vznosClick() override;
    void RzComboBox3Change();
    void Combo_kat_plChange() override;

protected:
    void fillCategories() override;
    void loadFields(const vorn::Dataset& form) override;
    void presetFields() override;
    void applyFieldStates() override;
    bool checkFields() override;
    bool checkFieldsAfterDate() override;
    bool samePlace(const vorn::Dataset& other) const override;
    bool periodsDropped() const override { return m_cancelAccepted || m_noPaymentsAccepted; }
    vorn::ServiceTypeVariant serviceVariant() const override;

private:
    void buildFields(QWidget* page);
    void bindFields();
    // The kind shown once the form is; a cancelling form stored so has dropped its
    // accruals and periods already.
    void takeKind();
    vorn::AccrualTotals totals() const;
    void zeroAccruals(bool withTotals);

    QStringList m_shortNames; // of the categories, item by item
    QString m_kind;           // the kind of information chosen before the last change
    bool m_cancelAccepted = false;
    bool m_noPaymentsAccepted = false;
};

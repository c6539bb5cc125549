#pragma once

#include "forms1996/EarlierQuarters.h"
#include "forms1996/FormEditing1996.h"
#include "forms1996/Szv2002Editor.h"
#include "platform/text/Decimal.h"

#include <optional>

namespace vorn {
class LineEdit;
class NumberEdit;
} // namespace vorn

// "Введите сведения формы СЗВ-3": one SZV-3 form of 2001 of the person under the cursor of
// the list TfSzv3: the quarter, the currency, the monthly accruals with their sick-leave part
// and the totals and taxable income they give, the contributions on it, the contract and the
// kind of payment. The category "БЕЗР" keeps no accruals or contributions, "СДП" no
// accruals, "ДП" no periods; a cancelling form keeps nothing.
class TfSzv3_red : public vorn::Szv2002Editor
{
    Q_OBJECT

public:
    explicit TfSzv3_red(QWidget* parent);

    vorn::NumberEdit* Spin_Kvartal;
    vorn::CodeComboBox* RzComboBox4;   // currency
    vorn::NumberEdit* RzSpinEdit4;     // accruals, total
    vorn::NumberEdit* RzSpinEdit5;     // of which sick-leave pay
    vorn::NumberEdit* RzSpinEdit2;     // taxable income
    vorn::NumberEdit* RzSpinEdit3;     // contributions
    vorn::ContractFields contract;     // RzEdit1, DBDateTimeEditEh4, RzComboBox1
    vorn::MonthlyAccruals months;      // Sum_01 … Sum_12, NETR_01 … NETR_12

    void Rasch_vznosClick() override;
    void Combo_kat_plChange() override;
    void Combo_doptarifChange() override;
    void RzComboBox3Change();
    void Sum_01Exit();  // leaving a month's accruals
    void NETR_01Exit(); // leaving a month's sick-leave pay

protected:
    void loadOwnFields(const vorn::Dataset& form) override;
    void presetFields() override;
    void applyFieldStates() override;
    bool checkFields() override;
    bool checkedForDuplicates() const override;
    bool samePlace(const vorn::Dataset& other) const override;
    bool periodsDropped() const override;
    void saved() override;

private:
    void buildFields(QWidget* page);
    vorn::AccrualTotals totals() const;
    // The income of the person's earlier quarters of the year, which the contributions follow.
    std::optional<vorn::Decimal> earlierIncome() const;

    QString m_kind; // the kind of information chosen before the last change
    std::optional<vorn::QuarterForm> m_stored; // the form as it was stored, when it was
};

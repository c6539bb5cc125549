#pragma once

#include "forms1996/Szv2002Editor.h"

namespace vorn {
class NumberEdit;
} // namespace vorn

// "Введите сведения формы СЗВ-4": one SZV-4 form of 2002–2009 of the person under the cursor
// of the list TfSzv4: the kind of correction, the income with its insurance, accumulative
// and additional-tariff contributions, the sick-leave and unpaid-leave time, the sums paid
// by the subdivision. The category "БЕЗР" keeps no income or contributions, "СДП" no income,
// "ДП" no income, time or periods; a cancelling correction keeps nothing.
class TfSzv4_red : public vorn::Szv2002Editor
{
    Q_OBJECT

public:
    explicit TfSzv4_red(QWidget* parent);

    vorn::CodeComboBox* RzComboBox4; // kind of correction
    vorn::NumberEdit* RzSpinEdit2;   // income
    vorn::NumberEdit* RzSpinEdit3;   // insurance part
    vorn::NumberEdit* RzSpinEdit4;   // accumulative part
    vorn::NumberEdit* RzSpinEdit5;   // at the additional tariff
    vorn::NumberEdit* RzSpinEdit6;   // sick leave: months
    vorn::NumberEdit* RzSpinEdit7;   // and days
    vorn::NumberEdit* RzSpinEdit8;   // unpaid leave: months
    vorn::NumberEdit* RzSpinEdit9;   // and days
    vorn::NumberEdit* RzSpinEdit10;  // the subdivision's income
    vorn::NumberEdit* RzSpinEdit11;  // its insurance part
    vorn::NumberEdit* RzSpinEdit12;  // its accumulative part

    void Rasch_vznosClick() override;
    void Combo_kat_plChange() override;
    void Combo_doptarifChange() override;
    void RzComboBox4Change();

protected:
    void loadOwnFields(const vorn::Dataset& form) override;
    void applyFieldStates() override;
    bool checkedForDuplicates() const override;
    bool samePlace(const vorn::Dataset& other) const override;
    bool checkUniqueness() override;
    bool periodsDropped() const override;
    bool subdivisionPaid() const override;

private:
    void buildFields(QWidget* page);
};

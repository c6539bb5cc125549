#pragma once

#include "foundation/kit/EditorWindow.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QTabWidget;

namespace vorn {
class Button;
class CodeComboBox;
class DateEdit;
class LineEdit;
class NumberEdit;
class ServicePeriods1996;
struct ServiceType;
} // namespace vorn

// "Введите сведения формы СЗВ-1": one SZV-1 form of the person under the cursor of the list
// TfSzv1, which opens it with EditMode and DocNumber. The header (year, quarter value,
// category, kind of information, currency, the monthly accruals with their sick-leave part,
// the contributions, the contract, the fill date) goes into the list's Dbf_Szv1 on
// "Сохранить" with the type of service derived from the periods; the periods are written as
// soon as their panel is accepted, under DocNumber, and a new form left unsaved takes them
// away again. A cancelling form, or one of the category "БЕЗР", keeps no accruals,
// contributions or periods: its periods count as none and go with the save.
class TfSzv1_red : public vorn::EditorWindow
{
    Q_OBJECT

public:
    explicit TfSzv1_red(QWidget* parent);
    ~TfSzv1_red() override;

    QTabWidget* RzPageControl1;
    QLabel* Sotr;
    QComboBox* Combo_ras_per;
    vorn::NumberEdit* Spin_Kvartal;
    QComboBox* Combo_kat_pl;
    QLabel* RzLabel_kat;
    vorn::CodeComboBox* RzComboBox3; // kind of information
    vorn::CodeComboBox* RzComboBox4; // currency
    vorn::NumberEdit* RzSpinEdit4;   // accruals, total
    vorn::NumberEdit* RzSpinEdit5;   // of which sick-leave pay
    vorn::NumberEdit* RzSpinEdit2;   // taxable income
    vorn::NumberEdit* RzSpinEdit3;   // the employer's contributions
    vorn::NumberEdit* RzSpinEdit6;   // the insured person's contributions
    vorn::LineEdit* RzEdit1;         // contract number
    vorn::DateEdit* DBDateTimeEditEh4; // contract date
    QComboBox* RzComboBox1;          // kind of payment
    vorn::DateEdit* DBDateTimeEditEh1; // fill date
    QList<vorn::NumberEdit*> Sum;    // Sum_01 … Sum_12
    QList<vorn::NumberEdit*> NETR;   // NETR_01 … NETR_12
    vorn::ServicePeriods1996* periods;

    void Sum_01Exit();  // leaving a month's accruals
    void NETR_01Exit(); // leaving a month's sick-leave pay
    void Rasch_vznosClick();
    void RzComboBox3Change();
    void Combo_kat_plChange();

protected:
    void formShow() override;
    void formClose() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;
    void discard() override;

private:
    void buildMainPage(QWidget* page);
    void buildMonths(QWidget* page);
    void buildPeriodsPage(QWidget* page);
    void loadForm();
    void presetNewForm();
    void setIncome(double income);
    // Accruals, contributions and periods are kept unless the form is cancelling or of no
    // payments and the user agreed to drop them.
    void applyDropRules();
    void zeroAccruals(bool withTotals);
    bool periodsDropped() const { return m_cancelAccepted || m_noPaymentsAccepted; }
    bool hasPeriods() const;
    bool uniqueInitialForm();
    // On save the territorial code counts as a special condition and dropped periods as
    // none; on leaving, the periods as they stand by the batch's rule.
    vorn::ServiceType serviceType(bool onSave);
    vorn::Dataset& forms() const;
    void lock(bool panelOpen);

    QStringList m_shortNames; // of the categories, item by item
    QString m_kind;           // the kind of information chosen before the last change
    bool m_cancelAccepted = false;
    bool m_noPaymentsAccepted = false;
    bool m_opening = false;
    vorn::Button* RzBitBtn1 = nullptr;
    vorn::Button* RzBitBtn2 = nullptr;
};

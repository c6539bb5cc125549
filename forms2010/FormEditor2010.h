#pragma once

#include "forms/FormKinds.h"
#include "forms2010/Contributions2010.h"
#include "forms2010/FormDerivation.h"
#include "forms2010/FormPeriods2010.h"
#include "forms2010/YearLedger.h"
#include "foundation/kit/EditorWindow.h"
#include "platform/ui/FieldBinding.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace vorn {

class Button;
class CodeComboBox;
class DateEdit;
class NumberEdit;

// What tells the editors of the forms from 2010 apart.
struct FormEditorDescription {
    QString objectName;   // "fSzv6_red"
    QString title;        // "Введите сведения формы СЗВ-6"
    QString kind;         // stem of the tables: "szv6"
    QString formsDataset; // the list's dataset of the headers: "Dbf_Szv6"
    QString notice;       // the fixed notice of the main tab
    // SZV-6: the corrected year and period and the additional charges. SPV-1: none of them,
    // but a composition date; its periods keep to the form's own period whatever the kind.
    bool corrective = true;
};

// The editor of one form from 2010 of the person under the list's cursor: the reporting and
// corrected period, payer category, kind of information, dates and sums on the main tab, the
// service periods on the second (written as each is accepted), and the header saved into the
// list's dataset with the type of service derived from the periods.
//
// A cancelling kind, once confirmed, zeroes and locks the sums and locks the periods; the
// periods themselves go only when the form is saved, so leaving without saving keeps the
// form as it was.
class FormEditor2010 : public EditorWindow {
    Q_OBJECT

public:
    ~FormEditor2010() override;

    QComboBox* Combo_ras_per = nullptr;
    QComboBox* Period = nullptr;
    QComboBox* Combo_ras_per_k = nullptr; // corrective forms only
    QComboBox* Period_k = nullptr;
    QComboBox* Combo_kat_pl = nullptr;
    CodeComboBox* RzComboBox3 = nullptr; // kind of information
    DateEdit* DBDateTimeEditEh4 = nullptr; // composition date, without corrected period only
    DateEdit* DBDateTimeEditEh1 = nullptr; // fill date
    NumberEdit* RzSpinEdit2 = nullptr; // dohod
    NumberEdit* RzSpinEdit3 = nullptr; // strah
    NumberEdit* RzSpinEdit4 = nullptr; // nakop
    NumberEdit* RzSpinEdit6 = nullptr; // str_don
    NumberEdit* RzSpinEdit7 = nullptr; // nak_don
    NumberEdit* RzSpinEdit8 = nullptr; // str_upl
    NumberEdit* RzSpinEdit9 = nullptr; // nak_upl
    FormPeriods2010* periods = nullptr;

    void Rasch_vznosClick();     // "Расчет"
    void RzBitBtn13Click();      // "(Начислено) Х (% уплаты) -> Уплачено"
    void RzComboBox4Change();    // the kind of information chosen
    void Combo_kat_plChange();
    void Combo_ras_perChange();
    void Combo_ras_per_kChange();
    void PeriodChange();         // the reporting period chosen
    void Period_kChange();       // the corrected period chosen
    void RzSpinEdit2Change();    // income
    void RzSpinEdit3Change();    // accrued or additionally charged sums
    void RzSpinEdit8Change();
    void RzSpinEdit9Change();

protected:
    FormEditor2010(QWidget* parent, FormEditorDescription description);

    void formShow() override;
    bool check() override;
    void write(RowWrites& writes) override;
    void saved() override;
    void discard() override;

private:
    void buildMainPage(QWidget* page);
    void buildSums(QWidget* page, int top);
    void bindFields();
    void lock(bool panelOpen);
    void fillPeriods(QComboBox* periods, const QString& year, bool ofGroup);
    void selectNewPeriod();
    void applyKindRules();
    void applyCategoryRules();
    void enableSums(bool on);
    // The kind's and the category's rules over the fields.
    void applyRules();
    void colourPaid(NumberEdit* paid, double accrued, double percentage);
    void colourBoth();
    bool headerAllowsPeriods(bool adding);
    bool kindIs(const QString& code) const;
    // The period whose income and days the form states: the corrected one of a corrective form.
    FormPeriods2010::Governing governing() const;
    QList<NumberEdit*> sums() const;
    // No other stored form of the person the form may not stand beside (FormUniqueness.h).
    bool uniqueForm();
    // The form as the fields state it, and the person's.
    FormOfYear editedForm() const;
    FormFields formFields() const;
    AccruedContributions shownCharges() const;
    qint64 person() const;
    // The sums and the label derived from the whole form; every change of a field ends here.
    void followPick(QObject* book);
    void follow(FormDerivation::Moment moment = FormDerivation::Moment::Change);
    void showDerived(const FormDerivation::Outcome& outcome);
    // Saving a form without sums: the question, unless the cap of the year left its income nothing.
    bool sumsMayStayEmpty();
    void saveServiceType();
    Dataset& forms() const;

    FormEditorDescription m_description;
    FieldBinding fields{this, FieldBinding::BlankNumber::Zero}; // the header
    QTabWidget* RzPageControl1 = nullptr;
    QLabel* Sotr = nullptr;
    QLabel* RzLabel_rates = nullptr; // whose year's rates "Расчет" took
    Button* RzBitBtn1 = nullptr;
    Button* RzBitBtn2 = nullptr;
    bool m_opening = true;
    // The program, not the user, sets fields: nothing is taken as typed, nothing follows yet.
    bool m_programSets = false;
    FormDerivation m_derivation;
    // A cancelling kind was confirmed: the periods go when the form is saved.
    bool m_dropPeriods = false;
};

} // namespace vorn

#pragma once

#include "platform/ui/FieldBinding.h"
#include "foundation/kit/EditorWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

namespace vorn {
class AddressBlock;
class AddressPicker;
class Button;
class DateEdit;
class IdentityDocumentPage;
class LineEdit;
class MaskEdit;
class NumberEdit;
} // namespace vorn

// "Введите анкетные данные": one insured person, the list row (spisok.dbf) and the
// questionnaire ADV-1 (anket.dbf), edited over the list window that opened it and written
// through that window's Dbf_spis and Dbf_anket. Departments, positions and the dictionaries
// of names and birthplaces grow as the user types into them; a new person takes the next
// person number when it is saved.
class TfAnket_red : public vorn::EditorWindow
{
    Q_OBJECT

public:
    explicit TfAnket_red(QWidget* parent);
    ~TfAnket_red() override;

    QTabWidget* RzPageControl1 = nullptr;
    vorn::MaskEdit* MaskEdit1 = nullptr; // insurance number
    QCheckBox* RzCheckBox2 = nullptr;    // dismissed
    vorn::NumberEdit* RzNumericEdit1 = nullptr;
    vorn::LineEdit* Edit2 = nullptr; // INN
    vorn::LineEdit* Edit_fam = nullptr;
    vorn::LineEdit* Edit_nam = nullptr;
    vorn::LineEdit* Edit_fat = nullptr;
    QComboBox* RzComboBox1 = nullptr; // sex
    vorn::DateEdit* DBDateTimeEditEh1 = nullptr; // birth date
    QCheckBox* RzCheckBox1 = nullptr;            // special birth date
    vorn::NumberEdit* RzSpinEdit1 = nullptr;     // its day, month, year
    vorn::NumberEdit* RzSpinEdit2 = nullptr;
    vorn::NumberEdit* RzSpinEdit3 = nullptr;
    QComboBox* Combo_otdel = nullptr;
    QComboBox* Combo_dolgn = nullptr;
    QComboBox* RzComboBox6 = nullptr; // type of birthplace
    vorn::LineEdit* RzEdit1_m = nullptr; // birthplace: locality, district, region, country
    vorn::LineEdit* RzEdit2_m = nullptr;
    vorn::LineEdit* RzEdit3_m = nullptr;
    vorn::LineEdit* RzEdit4_m = nullptr;
    vorn::LineEdit* Edit15 = nullptr; // citizenship
    vorn::LineEdit* Edit1 = nullptr;  // telephone
    vorn::DateEdit* DBDateTimeEditEh3 = nullptr; // fill date
    vorn::IdentityDocumentPage* document = nullptr;
    // The page's controls, as the window names them.
    QComboBox* Combo_udl = nullptr;
    vorn::LineEdit* Edit6 = nullptr; // document name
    vorn::LineEdit* Edit7 = nullptr; // series, first and second part
    vorn::LineEdit* Edit8 = nullptr;
    vorn::LineEdit* Nomer = nullptr;
    vorn::DateEdit* DBDateTimeEditEh2 = nullptr; // issue date
    vorn::LineEdit* Edit10 = nullptr;            // issued by
    vorn::AddressBlock* registration = nullptr;  // Reg_...
    vorn::AddressBlock* actual = nullptr;        // Fakt_...
    vorn::AddressPicker* addressPicker = nullptr;
    QLabel* RzLabel62 = nullptr;
    vorn::Button* RzBitBtn2 = nullptr; // "Сохранить"
    vorn::Button* RzBitBtn1 = nullptr; // "Выход"

    void MaskEdit1Exit();
    void Combo_udlChange();
    void Combo_otdelExit();
    void Combo_dolgnExit();
    void RzCheckBox1Click();
    void Save_abbr1Click();
    void Save_abbr2Click();
    void RzPageControl1Change(int page);

protected:
    void formShow() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;

private:
    void buildPersonPage(QWidget* page);
    void buildDocumentPage(QWidget* page);
    void buildAddressPage(QWidget* page, vorn::AddressBlock*& block, const QString& prefix, const QString& abbreviation,
                          int firstMode, const QString& pickName, const QString& clearName);

    void loadQuestionnaire(const vorn::Dataset& anket);
    void setAbbreviation(bool on);
    bool snilsWrong() const;
    bool snilsTaken() const;
    QString doubts() const;

    vorn::FieldBinding m_spisok{this};
    vorn::FieldBinding m_anket{this};
    qint64 m_num = 0; // the person being changed
};

#pragma once

#include "platform/ui/FieldBinding.h"
#include "foundation/kit/EditorWindow.h"

class QCheckBox;
class QComboBox;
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

// The editor of a record of the death of an insured person, over the list TfAdv8: the
// record carries its own copy of the person's data (names, sex, birth, birthplace, identity
// document, last address) and the death data. A new record takes the next num_adv8 when it
// is saved.
class TfAdv8_red : public EditorWindow {
    Q_OBJECT

public:
    explicit TfAdv8_red(QWidget* parent);
    ~TfAdv8_red() override;

    QTabWidget* RzPageControl1 = nullptr;
    QTabWidget* RzPageControl2 = nullptr; // the address's one inner page
    MaskEdit* MaskEdit1 = nullptr;
    LineEdit* Edit_fam = nullptr;
    LineEdit* Edit_nam = nullptr;
    LineEdit* Edit_fat = nullptr;
    QComboBox* RzComboBox1 = nullptr; // sex
    DateEdit* DBDateTimeEditEh1 = nullptr;
    QCheckBox* RzCheckBox1 = nullptr;
    NumberEdit* RzSpinEdit1 = nullptr;
    NumberEdit* RzSpinEdit2 = nullptr;
    NumberEdit* RzSpinEdit3 = nullptr;
    DateEdit* DBDateTimeEditEh3 = nullptr; // fill date
    QComboBox* RzComboBox6 = nullptr;      // kind of birthplace
    LineEdit* RzEdit1_m = nullptr;
    LineEdit* RzEdit2_m = nullptr;
    LineEdit* RzEdit3_m = nullptr;
    LineEdit* RzEdit4_m = nullptr;
    DateEdit* DBDateTimeEditEh4 = nullptr; // death
    LineEdit* RzEdit1 = nullptr;           // number of the death record
    DateEdit* DBDateTimeEditEh5 = nullptr; // its date
    IdentityDocumentPage* document = nullptr;
    AddressBlock* registration = nullptr; // Reg_...
    AddressPicker* addressPicker = nullptr;
    Button* RzBitBtn2 = nullptr; // "Сохранить"
    Button* RzBitBtn1 = nullptr; // "Выход"

    void MaskEdit1Exit();
    void RzCheckBox1Click();

protected:
    void formShow() override;
    bool check() override;
    void write(RowWrites& writes) override;

private:
    void buildMainPage(QWidget* page);
    void buildAddressPage(QWidget* page);
    bool snilsWrong() const;

    FieldBinding m_fields{this};
};

} // namespace vorn

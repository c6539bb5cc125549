#pragma once

#include "platform/ui/FieldBinding.h"
#include "foundation/kit/EditorWindow.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

namespace vorn {

class AddressBlock;
class AddressPicker;
struct AddressPageNames;
class Button;
class DateEdit;
class IdentityDocumentPage;
class LineEdit;
class NumberEdit;

// What tells the editors of the ADV-2 and the ADV-3 application apart.
struct CertificateEditorKind {
    QString dataset;        // the list's dataset of the applications
    QString counter;        // its field of num.dbf
    QString changedHeading; // over the changed data
    QString currentHeading; // over the current data; empty: none
    int currentDayMaximum;  // of the current special birth date's day and month
    int currentMonthMaximum;
};

// An application for the exchange (ADV-2) or a duplicate (ADV-3) of a person's insurance
// certificate, edited over its list window for the person under the list's cursor: the
// person's current data shown, the identity document corrected in the person's
// questionnaire, the changed data (names, birth, birthplace, two addresses, the cancel marks)
// written into the application, which the list's own dataset holds. A new application takes
// the kind's next number when it is saved.
class CertificateApplicationEditor : public EditorWindow {
    Q_OBJECT

public:
    ~CertificateApplicationEditor() override;

    QTabWidget* RzPageControl1 = nullptr;
    QTabWidget* RzPageControl2 = nullptr; // the pages of the changed data
    QTabWidget* RzPageControl3 = nullptr; // around the registration address
    QTabWidget* RzPageControl4 = nullptr; // around the actual address
    QLabel* RzLabel30 = nullptr;          // "." when the questionnaire was found
    // The current data.
    QCheckBox* RzCheckBox1 = nullptr;
    DateEdit* DBDateTimeEditEh1 = nullptr;
    NumberEdit* RzSpinEdit1 = nullptr;
    NumberEdit* RzSpinEdit2 = nullptr;
    NumberEdit* RzSpinEdit3 = nullptr;
    IdentityDocumentPage* document = nullptr;
    // The changed data.
    LineEdit* Edit_fam = nullptr;
    LineEdit* Edit_nam = nullptr;
    LineEdit* Edit_fat = nullptr;
    QComboBox* RzComboBox10 = nullptr; // cancel mark of the patronymic
    QComboBox* RzComboBox5 = nullptr;  // sex
    DateEdit* DBDateTimeEditEh4 = nullptr;
    QCheckBox* RzCheckBox3 = nullptr;
    NumberEdit* RzSpinEdit4 = nullptr;
    NumberEdit* RzSpinEdit5 = nullptr;
    NumberEdit* RzSpinEdit6 = nullptr;
    DateEdit* DBDateTimeEditEh5 = nullptr; // fill date
    QComboBox* RzComboBox9 = nullptr;      // kind of birthplace
    LineEdit* RzEdit1_m = nullptr;
    LineEdit* RzEdit2_m = nullptr;
    LineEdit* RzEdit3_m = nullptr;
    LineEdit* RzEdit4_m = nullptr;
    QComboBox* RzComboBox7 = nullptr; // cancel mark of the birthplace
    AddressBlock* registration = nullptr; // Reg_...
    AddressBlock* actual = nullptr;       // Fakt_...
    AddressPicker* addressPicker = nullptr;
    Button* RzBitBtn2 = nullptr; // "Сохранить"
    Button* RzBitBtn1 = nullptr; // "Выход"

    void RzCheckBox3Click();
    void RzComboBox10Change();
    void RzComboBox7Change();

protected:
    CertificateApplicationEditor(QWidget* parent, const CertificateEditorKind& kind);

    void formShow() override;
    bool check() override;
    void write(RowWrites& writes) override;

private:
    void buildCurrentPage(QWidget* page);
    void buildChangedPage(QWidget* page);
    QTabWidget* buildAddressPage(QWidget* page, AddressBlock*& block, const AddressPageNames& names);
    void loadCurrent();
    bool questionnaireFound();

    const CertificateEditorKind& m_kind;
    FieldBinding m_person{this};        // spisok.dbf of the current data
    FieldBinding m_questionnaire{this}; // anket.dbf of the current data
    FieldBinding m_application{this};   // the changed data
    QList<QWidget*> m_fatherButtons;
    qint64 m_num = 0; // the person's
};

inline const CertificateEditorKind kAdv2Editor{
    QStringLiteral("Dbf_adv2"), QStringLiteral("num_adv2"),
    QStringLiteral("НОВЫЕ АНКЕТНЫЕ ДАННЫЕ (УКАЗАТЬ ТОЛЬКО ИЗМЕНИВШИЕСЯ ДАННЫЕ)"), QString(), 99, 99};
inline const CertificateEditorKind kAdv3Editor{
    QStringLiteral("Dbf_Adv3"), QStringLiteral("num_Adv3"),
    QStringLiteral("ДАННЫЕ, ДЕЙСТВИТЕЛЬНЫЕ В НАСТОЯЩЕЕ ВРЕМЯ (УКАЗАТЬ ТОЛЬКО ИЗМЕНИВШИЕСЯ ДАННЫЕ)"),
    QStringLiteral("ДАННЫЕ, УКАЗАННЫЕ В СТРАХОВОМ СВИДЕТЕЛЬСТВЕ"), 31, 12};

} // namespace vorn

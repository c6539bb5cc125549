#pragma once

#include "foundation/kit/EditorWindow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QTabWidget;

namespace vorn {
class AddressBlock;
class AddressPicker;
class Button;
class CodeComboBox;
class LineEdit;
class MaskEdit;
class NumberEdit;
} // namespace vorn

// "Реквизиты предприятия": the one editor of the employer details ([Rekviz] of the database
// INI), an organisation or an individual entrepreneur, on three pages: the main data, the
// signers and the address. Only the fields of the chosen kind are open; those of the other
// kind are kept empty, so they are saved empty. "Сохранить" runs the checks in order and
// writes all 46 keys; "Выход" leaves without saving and without a question.
class TfRekviz : public vorn::EditorWindow
{
    Q_OBJECT

public:
    explicit TfRekviz(QWidget* parent);

    QTabWidget* RzPageControl1 = nullptr;
    QButtonGroup* RzRadioGroup1 = nullptr; // 0 organisation, 1 entrepreneur
    vorn::MaskEdit* Edit_Reg_num = nullptr;
    vorn::MaskEdit* Edit_OKVED = nullptr;
    vorn::MaskEdit* Edit_SNILS = nullptr;
    vorn::NumberEdit* Edit_Year_birth = nullptr;
    vorn::CodeComboBox* Combo_Regress = nullptr;
    QComboBox* Combo_kat_pl = nullptr;
    QComboBox* Combo_Org_pr_f = nullptr;
    QCheckBox* Save_abbr1 = nullptr;
    vorn::AddressBlock* Reg = nullptr;
    vorn::AddressPicker* Picker = nullptr;
    vorn::Button* RzBitBtn1 = nullptr; // "Выход"
    vorn::Button* RzBitBtn2 = nullptr; // "Сохранить"

    void RzBitBtn1Click();
    void RzBitBtn2Click();
    // Before the new kind is chosen: opens its fields and empties and closes the other's.
    void RzRadioGroup1Changing(int newIndex);
    // Leaving a part of the entrepreneur's name: the names become the whole name.
    void RzEdit23Exit();
    void RzRapidFireButton15Click(); // the category book as a picker
    void RzRapidFireButton16Click(); // empties the category
    void Save_abbr1Click();

protected:
    void formShow() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key's control: how it shows a stored value and what it stores.
    struct KeyField {
        std::function<void(const QString&)> load;
        std::function<QString()> store;
    };

    void buildMainPage(QWidget* page);
    void buildSignersPage(QWidget* page);
    void buildAddressPage(QWidget* page);
    vorn::LineEdit* addEdit(QWidget* page, const QString& key, const QString& caption, int maxLength,
                            const QRect& label, const QRect& field, bool upperCase = true);
    void bindText(const QString& key, QWidget* control);
    // A masked edit shows the stored text in its positions and stores what toStore makes of it.
    void bindMasked(const QString& key, vorn::MaskEdit* control, QString (*toStore)(const QString&));
    void fillCategories();
    void setKind(bool organisation);
    bool isOrganisation() const;
    vorn::LineEdit* edit(const QString& key) const;

    QHash<QString, KeyField> m_fields; // by key
    QHash<QString, vorn::LineEdit*> m_edits;
    QList<QWidget*> m_organisationOnly;  // emptied and closed for an entrepreneur
    QList<QWidget*> m_entrepreneurOnly;  // emptied and closed for an organisation
};

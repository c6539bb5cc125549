#pragma once

#include "export1996/Export1996Lists.h"
#include "export1996/Export1996Window.h"
#include "export1996/Szv13FormSet.h"

#include <optional>

class QComboBox;

namespace vorn {

class CodeComboBox;
class NumberEdit;

// An export window of the individual forms before 2002, SZV-1 or SZV-3: forms the packets of
// the forms of a year and quarter by category, (SZV-3) additional tariff and kind of
// information, keeps the settings of the forming and writes the packets as packet files.
class Szv13ExportWindow : public Export1996Window {
    Q_OBJECT

public:
    void RzBitBtn2Click() override; // "Выгрузить"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек всех документов"

protected:
    Szv13ExportWindow(QWidget* parent, const QString& title, Forms1996 forms);

    Years readLists() override;

private:
    bool szv3() const { return m_kind == Forms1996::Szv3; }
    bool checkFields();
    Szv13Selection selection() const;
    Export1996Settings settings() const;

    Forms1996 m_kind;
    Export1996Lists m_lists;
    // The forms of the last forming, which its packets are written from.
    std::optional<Szv13FormSet> m_forms;

    // "Квартал:", "Категория:", "Дополнит. тариф:" (SZV-3), "Тип сведений:".
    NumberEdit* RzSpinEdit3;
    QComboBox* RzComboBox4;
    QComboBox* RzComboBox8 = nullptr;
    CodeComboBox* RzComboBox6;
};

} // namespace vorn

#pragma once

#include "export1996/Szv4FormSet.h"
#include "export1996/Export1996Lists.h"
#include "export1996/Export1996Window.h"

#include <optional>

class QComboBox;

namespace vorn {

class CodeComboBox;

// "Выгрузка индивидуальных сведений СЗВ-4": forms the packets of the SZV-4 forms of a year
// by category, additional tariff and packet type, keeps the settings for the ADV-11 sheet,
// and writes the packets as packet files.
class TfV_szv4 : public Export1996Window {
    Q_OBJECT

public:
    explicit TfV_szv4(QWidget* parent);

    void RzBitBtn2Click() override; // "Выгрузить"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек всех документов"
    void RzComboBox5Change();       // the packet type changed

protected:
    Years readLists() override;
    void controlsReleased() override;

private:
    bool checkFields();
    bool interim() const; // "МЕЖРАСЧЕТНЫЕ"
    Szv4Selection selection() const;
    Export1996Settings settings() const;

    Export1996Lists m_lists;
    // The forms of the last forming, which its packets are written from.
    std::optional<Szv4FormSet> m_forms;

    // "Категория:", "Дополнит. тариф:", "Тип пачек:", "Тип сведений:", "Вид корректировки:".
    QComboBox* RzComboBox4;
    QComboBox* RzComboBox8;
    QComboBox* RzComboBox5;
    CodeComboBox* RzComboBox6;
    CodeComboBox* RzComboBox7;
};

} // namespace vorn

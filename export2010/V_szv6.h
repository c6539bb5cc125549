#pragma once

#include "export2010/ExportWindow.h"
#include "export2010/Szv6FormSet.h"

#include <optional>

namespace vorn {

// "Выгрузка индивидуальных сведений СЗВ-6": forms the packets of the SZV-6 forms of a year and
// period with their inventory ADV-6-2, writes them as packet files and rebuilds the inventory.
class TfV_szv6 : public ExportWindow {
    Q_OBJECT

public:
    explicit TfV_szv6(QWidget* parent);

    void RzBitBtn2Click() override; // "Сформировать пачки"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn9Click() override; // "Переформировать АДВ-6-2"

private:
    bool checkFields();
    Szv6Selection selection() const;
    bool adv62First() const;

    // The forms of the last forming, which its packets are written from.
    std::optional<Szv6FormSet> m_forms;
};

} // namespace vorn

#pragma once

#include "export2010/FormExportWindow.h"

namespace vorn {

// "Выгрузка индивидуальных сведений СЗВ-6": forms the packets of the SZV-6 forms of a year and
// period with their inventory ADV-6-2, writes them as packet files and rebuilds the inventory.
class TfV_szv6 : public FormExportWindow {
    Q_OBJECT

public:
    explicit TfV_szv6(QWidget* parent);

    void RzBitBtn9Click() override; // "Переформировать АДВ-6-2"
};

} // namespace vorn

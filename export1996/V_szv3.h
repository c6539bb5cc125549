#pragma once

#include "export1996/Szv13ExportWindow.h"

namespace vorn {

// "Выгрузка индивидуальных сведений СЗВ-3": the packets of the SZV-3 forms of 2001.
class TfV_szv3 : public Szv13ExportWindow {
    Q_OBJECT

public:
    explicit TfV_szv3(QWidget* parent);
};

} // namespace vorn

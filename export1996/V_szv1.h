#pragma once

#include "export1996/Szv13ExportWindow.h"

namespace vorn {

// "Выгрузка индивидуальных сведений СЗВ-1": the packets of the SZV-1 forms of 1996-2000.
class TfV_szv1 : public Szv13ExportWindow {
    Q_OBJECT

public:
    explicit TfV_szv1(QWidget* parent);
};

} // namespace vorn

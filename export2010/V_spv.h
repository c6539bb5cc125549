#pragma once

#include "export2010/FormExportWindow.h"

namespace vorn {

// "Выгрузка индивидуальных сведений СПВ-1": forms the packets of the SPV-1 forms of a year,
// period and kind of information and writes them as packet files.
class TfV_spv : public FormExportWindow {
    Q_OBJECT

public:
    explicit TfV_spv(QWidget* parent);
};

} // namespace vorn

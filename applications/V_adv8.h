#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка сведений о смерти застрахованных лиц".
class TfV_adv8 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv8(QWidget* parent);
};

} // namespace vorn

#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка сведений о смерти застрахованных лиц": the records СВЕДЕНИЯ_О_СМЕРТИ of adv8.dbf.
class TfV_adv8 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv8(QWidget* parent);

protected:
    std::unique_ptr<ApplicationDocuments> documents() const override;
};

} // namespace vorn

#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка заявлений об обмене страхового свидетельства".
class TfV_adv2 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv2(QWidget* parent);

protected:
    std::unique_ptr<ApplicationDocuments> documents() const override;
};

} // namespace vorn

#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка заявлений о выдаче дубликата страхового свидетельства".
class TfV_adv3 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv3(QWidget* parent);

protected:
    std::unique_ptr<ApplicationDocuments> documents() const override;
};

} // namespace vorn

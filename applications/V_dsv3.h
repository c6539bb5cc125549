#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка реестров ЗЛ на дополнительные страховые взносы".
class TfV_dsv3 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_dsv3(QWidget* parent);

protected:
    std::unique_ptr<ApplicationDocuments> documents() const override;
};

} // namespace vorn

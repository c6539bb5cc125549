#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка заявлений на дополнительные страховые взносы".
class TfV_dsv1 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_dsv1(QWidget* parent);

protected:
    std::unique_ptr<ApplicationDocuments> documents() const override;
};

} // namespace vorn

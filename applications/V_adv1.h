#pragma once

#include "applications/ApplicationExportWindow.h"

namespace vorn {

// "Выгрузка анкет застрахованных лиц": the questionnaires АНКЕТА_ЗЛ of the insured persons.
class TfV_adv1 : public ApplicationExportWindow {
    Q_OBJECT

public:
    explicit TfV_adv1(QWidget* parent);

protected:
    std::unique_ptr<ApplicationDocuments> documents() const override;
};

} // namespace vorn

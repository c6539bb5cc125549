#pragma once

#include "foundation/boxes/WarningBox.h"

// Which packets: "Все" (8), "Отмеченные" (6) or "Текущая" (7). A fixed 380 x 120 box with the
// message centred and wrapped; Enter presses the focused button and there is no cancel.
class TfWarning4 : public vorn::WarningBox {
    Q_OBJECT

public:
    explicit TfWarning4(QWidget* parent = nullptr);

protected:
    void layOut() override;
};

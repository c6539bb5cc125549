#pragma once

#include "foundation/boxes/WarningBox.h"

// A yes/no question: "Принять" (1) or "Отменить" (2). "Отменить" has the focus, so that
// Enter and Escape both answer 2.
class TfWarning2 : public vorn::AutoSizedBox {
    Q_OBJECT

public:
    explicit TfWarning2(QWidget* parent = nullptr);

protected:
    void placeButtons(int panelWidth, int labelWidth) override;
    vorn::Button* focusButton() const override;
};

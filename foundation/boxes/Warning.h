#pragma once

#include "foundation/boxes/WarningBox.h"

// A statement with the one button "Принять" (result 1); Enter presses it, Escape does nothing.
class TfWarning : public vorn::AutoSizedBox {
    Q_OBJECT

public:
    explicit TfWarning(QWidget* parent = nullptr);

protected:
    void placeButtons(int panelWidth, int labelWidth) override;
    vorn::Button* focusButton() const override;
};

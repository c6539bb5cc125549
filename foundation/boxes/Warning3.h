#pragma once

#include "foundation/boxes/WarningBox.h"

// Save or discard: "Сохранить" (1, focused, so Enter answers it) or "Не сохранять" (2, Escape).
class TfWarning3 : public vorn::AutoSizedBox {
    Q_OBJECT

public:
    explicit TfWarning3(QWidget* parent = nullptr);

protected:
    void placeButtons(int panelWidth, int labelWidth) override;
    vorn::Button* focusButton() const override;
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник Управлений ПФР": the fund's offices (pfr.dbf).
class TfPfr : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfPfr(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник территориальных условий": the fund's codes of territorial conditions (ter_us.dbf).
class TfTer_us : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfTer_us(QWidget* parent);

    static const vorn::BookDescription& description();
};

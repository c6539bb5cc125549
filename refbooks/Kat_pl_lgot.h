#pragma once

#include "refbooks/RatesWindow.h"

// The yearly tax benefit of a payer category of 2001 (lgot.dbf): one sum for the year 2001.
class TfKat_pl_lgot : public vorn::RatesWindow
{
    Q_OBJECT

public:
    explicit TfKat_pl_lgot(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/RatesWindow.h"

// The rates of a payer category of the contribution calculations from 2010 (maximum.dbf),
// year by year: the cap of the base, the minimum wage and, by birth group, the per cents and
// fixed sums of the insurance and the accumulative part, and those of the federal and the
// territorial medical insurance fund.
class TfKat_pl_tarif4 : public vorn::RatesFrom2010Window
{
    Q_OBJECT

public:
    explicit TfKat_pl_tarif4(QWidget* parent);

    static const vorn::BookDescription& description();
};

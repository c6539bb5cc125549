#pragma once

#include "refbooks/RatesWindow.h"

// The rates of a payer category of the SZV-6 and SPV-1 forms from 2010 (maximum.dbf), year by
// year: the cap of the base, the minimum wage and, by birth group, the per cents and fixed
// sums of the insurance and the accumulative part.
class TfKat_pl_tarif5 : public vorn::RatesFrom2010Window
{
    Q_OBJECT

public:
    explicit TfKat_pl_tarif5(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/ScaleRatesWindow.h"

// The rates of a main payer category of 2002–2009 (maximum.dbf), year by year: for each of
// the three birth groups the per cents and fixed sums of the insurance and the accumulative
// part, with the regressive scale of each part.
class TfKat_pl_tarif3 : public vorn::ScaleRatesWindow
{
    Q_OBJECT

public:
    explicit TfKat_pl_tarif3(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/RatesWindow.h"

// The rates of a payer category of 1996–2000 (maximum.dbf): the per cent that the employer
// pays and the per cent that the insured person pays, year by year.
class TfKat_pl_tarif1 : public vorn::RatesWindow
{
    Q_OBJECT

public:
    explicit TfKat_pl_tarif1(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/ScaleRatesWindow.h"

// The single rate of a payer category, year by year, with its regressive scale: the
// categories of 2001 (maximum.dbf, only the year 2001) and the additional tariffs of
// 2002–2009 (the years 2002 to 2020, typed or stepped).
class TfKat_pl_tarif2 : public vorn::ScaleRatesWindow
{
    Q_OBJECT

public:
    explicit TfKat_pl_tarif2(QWidget* parent);

    static const vorn::BookDescription& description();

protected:
    void formShow() override;
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник исчисляемый стаж (доп.сведения)": the fund's codes of the additional
// information on counted service (its_ds.dbf).
class TfIsch_stag_dop : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfIsch_stag_dop(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник исчисляемый стаж (основание)": the fund's codes of the grounds of counted
// service (its_osn.dbf).
class TfIsch_stag_osn : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfIsch_stag_osn(QWidget* parent);

    static const vorn::BookDescription& description();
};

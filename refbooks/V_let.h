#pragma once

#include "refbooks/BookWindow.h"

// "Справочник выслуги лет": the fund's codes of long service with the unit of their periods
// (v_let.dbf).
class TfV_let : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfV_let(QWidget* parent);

    static const vorn::BookDescription& description();
};

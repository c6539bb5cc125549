#pragma once

#include "refbooks/BookWindow.h"

// "Справочник особых условий труда": the fund's codes of special working conditions (us_tr.dbf).
class TfUs_tr : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfUs_tr(QWidget* parent);

    static const vorn::BookDescription& description();
};

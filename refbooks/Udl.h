#pragma once

#include "refbooks/BookWindow.h"

// "Справочник удостоверений личности": the fund's codes of identity documents (udl.dbf).
class TfUdl : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfUdl(QWidget* parent);

    static const vorn::BookDescription& description();
};

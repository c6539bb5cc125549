#pragma once

#include "refbooks/BookWindow.h"

// "Справочник должностей": the employer's positions (dolgn.dbf).
class TfDolgn : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfDolgn(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник должностей для СЗВ-К": the positions of the service records (dolgn_k.dbf).
class TfDolgn_k : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfDolgn_k(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник организаций для СЗВ-К": the organisations of the service records (organiz.dbf).
class TfOrganiz : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfOrganiz(QWidget* parent);

    static const vorn::BookDescription& description();
};

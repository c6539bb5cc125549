#pragma once

#include "refbooks/BookWindow.h"

// "Справочник вредных профессий": the read-only list of harmful professions (kps.dbf), searched
// by code; "Выбрать" gives the code and the name.
class TfKps : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfKps(QWidget* parent);

    static const vorn::BookDescription& description();
};

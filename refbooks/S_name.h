#pragma once

#include "refbooks/BookWindow.h"

// "Справочник имен": the dictionary of first names (s_name.dbf).
class TfS_name : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfS_name(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник отчеств": the dictionary of patronymics (s_father.dbf).
class TfS_father : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfS_father(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник отделов": the employer's departments (otdel.dbf); a department added here starts
// unchosen in the export windows (check false).
class TfOtdel : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfOtdel(QWidget* parent);

    static const vorn::BookDescription& description();
};

#pragma once

#include "refbooks/BookWindow.h"

// "Справочник видов трудовой деятельности": the fund's codes of kinds of work (vid_deyat.dbf).
class TfVid_deyat : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfVid_deyat(QWidget* parent);

    static const vorn::BookDescription& description();
};

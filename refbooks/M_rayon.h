#pragma once

#include "refbooks/BookWindow.h"

// "Справочник районов места рождения": the dictionary of birthplace districts (m_rayon.dbf).
class TfM_rayon : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfM_rayon(QWidget* parent);

    static const vorn::BookDescription& description();
};

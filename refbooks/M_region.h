#pragma once

#include "refbooks/BookWindow.h"

// "Справочник регионов места рождения": the dictionary of birthplace regions (m_region.dbf).
class TfM_region : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfM_region(QWidget* parent);

    static const vorn::BookDescription& description();
};

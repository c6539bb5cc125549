#pragma once

#include "refbooks/BookWindow.h"

// "Справочник населенных пунктов места рождения": the dictionary of birthplace localities
// (m_punkt.dbf).
class TfM_punkt : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfM_punkt(QWidget* parent);

    static const vorn::BookDescription& description();
};

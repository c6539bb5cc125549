#pragma once

#include "forms2010/FormEditor2010.h"

// "Введите сведения формы СЗВ-6": one SZV-6 form of the person under the cursor of TfSzv6,
// with its corrected period and additional charges, saved into the list's Dbf_Szv6.
class TfSzv6_red : public vorn::FormEditor2010
{
    Q_OBJECT

public:
    explicit TfSzv6_red(QWidget* parent);
};

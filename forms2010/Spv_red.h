#pragma once

#include "forms2010/FormEditor2010.h"

// "Введите сведения формы СПВ-1": one SPV-1 form of the person under the cursor of TfSpv,
// with its composition date and without corrected period or additional charges, saved into
// the list's Dbf_Spv.
class TfSpv_red : public vorn::FormEditor2010
{
    Q_OBJECT

public:
    explicit TfSpv_red(QWidget* parent);
};

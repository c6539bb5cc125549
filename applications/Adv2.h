#pragma once

#include "applications/CertificateApplicationList.h"

namespace vorn {

// The list of the ADV-2 applications of the insured persons.
class TfAdv2 : public CertificateApplicationList {
    Q_OBJECT

public:
    explicit TfAdv2(QWidget* parent);
};

} // namespace vorn

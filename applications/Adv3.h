#pragma once

#include "applications/CertificateApplicationList.h"

namespace vorn {

// The list of the ADV-3 applications of the insured persons.
class TfAdv3 : public CertificateApplicationList {
    Q_OBJECT

public:
    explicit TfAdv3(QWidget* parent);
};

} // namespace vorn

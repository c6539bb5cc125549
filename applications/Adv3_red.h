#pragma once

#include "applications/CertificateApplicationEditor.h"

namespace vorn {

// The editor of an ADV-3 application, over the list TfAdv3.
class TfAdv3_red : public CertificateApplicationEditor {
    Q_OBJECT

public:
    explicit TfAdv3_red(QWidget* parent);
};

} // namespace vorn

#pragma once

#include "applications/CertificateApplicationEditor.h"

namespace vorn {

// The editor of an ADV-2 application, over the list TfAdv2.
class TfAdv2_red : public CertificateApplicationEditor {
    Q_OBJECT

public:
    explicit TfAdv2_red(QWidget* parent);
};

} // namespace vorn

/*
 * Sets up the shared application editor with the settings in kAdv2Editor.
 */
#include "applications/Adv2_red.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfAdv2_red::TfAdv2_red(QWidget* parent)
    : CertificateApplicationEditor(parent, kAdv2Editor)
{
    setObjectName(u"fAdv2_red"_s);
}

} // namespace vorn

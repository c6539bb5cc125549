/*
 * Sets up the shared application editor with the settings in kAdv3Editor.
 */
#include "applications/Adv3_red.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfAdv3_red::TfAdv3_red(QWidget* parent)
    : CertificateApplicationEditor(parent, kAdv3Editor)
{
    setObjectName(u"fAdv3_red"_s);
}

} // namespace vorn

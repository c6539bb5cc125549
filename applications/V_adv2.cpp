#include "applications/V_adv2.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv2::TfV_adv2(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv2)
{
    setObjectName(u"fV_adv2"_s);
}

} // namespace vorn

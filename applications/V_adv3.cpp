#include "applications/V_adv3.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv3::TfV_adv3(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv3)
{
    setObjectName(u"fV_adv3"_s);
}

} // namespace vorn

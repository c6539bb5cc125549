#include "applications/V_adv8.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv8::TfV_adv8(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv8)
{
    setObjectName(u"fV_adv8"_s);
}

} // namespace vorn

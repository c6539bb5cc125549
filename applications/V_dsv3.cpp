#include "applications/V_dsv3.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_dsv3::TfV_dsv3(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Dsv3)
{
    setObjectName(u"fV_dsv3"_s);
}

} // namespace vorn

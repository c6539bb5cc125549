#include "applications/V_dsv1.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_dsv1::TfV_dsv1(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Dsv1)
{
    setObjectName(u"fV_dsv1"_s);
}

} // namespace vorn

/*
 * Configures the shared form export window for the SPV-1 forms, adding no behaviour.
 */
#include "export2010/V_spv.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_spv::TfV_spv(QWidget* parent)
    : FormExportWindow(parent, u"Выгрузка индивидуальных сведений СПВ-1"_s, FormTable::Spv)
{
    setObjectName(u"fV_spv"_s);
}

} // namespace vorn

/*
 * Sets up the shared Szv13ExportWindow with the title and forms of SZV-3.
 */
#include "export1996/V_szv3.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_szv3::TfV_szv3(QWidget* parent)
    : Szv13ExportWindow(parent, u"Выгрузка индивидуальных сведений СЗВ-3"_s, Forms1996::Szv3)
{
    setObjectName(u"fV_szv3"_s);
}

} // namespace vorn

/*
 * Sets up the shared Szv13ExportWindow with the title and forms of SZV-1.
 */
#include "export1996/V_szv1.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_szv1::TfV_szv1(QWidget* parent)
    : Szv13ExportWindow(parent, u"Выгрузка индивидуальных сведений СЗВ-1"_s, Forms1996::Szv1)
{
    setObjectName(u"fV_szv1"_s);
}

} // namespace vorn

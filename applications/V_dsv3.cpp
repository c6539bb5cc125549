#include "applications/V_dsv3.h"

#include "applications/DsvDocuments.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_dsv3::TfV_dsv3(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Dsv3)
{
    setObjectName(u"fV_dsv3"_s);
}

std::unique_ptr<ApplicationDocuments> TfV_dsv3::documents() const
{
    // The employer as its details stand when the run starts, as the inventory takes them.
    return std::make_unique<RegisterDocuments>(EmployerDetails::read(programContext().databaseIni()));
}

} // namespace vorn

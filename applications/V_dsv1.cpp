/*
 * Ties the export window to the DSV-1 kind and supplies it with documents read by key, each
 * written by appendDsv1Document.
 */
#include "applications/V_dsv1.h"

#include "applications/ApplicationPackets.h"
#include "applications/DsvDocuments.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_dsv1::TfV_dsv1(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Dsv1)
{
    setObjectName(u"fV_dsv1"_s);
}

std::unique_ptr<ApplicationDocuments> TfV_dsv1::documents() const
{
    return std::make_unique<KeyedDocuments>(m_kind, &appendDsv1Document);
}

} // namespace vorn

/*
 * Ties the export window to the ADV-3 kind and supplies it with documents read by key, each
 * written by appendAdv3Document.
 */
#include "applications/V_adv3.h"

#include "applications/ApplicationPackets.h"
#include "applications/CertificateDocuments.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv3::TfV_adv3(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv3)
{
    setObjectName(u"fV_adv3"_s);
}

std::unique_ptr<ApplicationDocuments> TfV_adv3::documents() const
{
    return std::make_unique<KeyedDocuments>(m_kind, &appendAdv3Document);
}

} // namespace vorn

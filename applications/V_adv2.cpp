/*
 * Ties the export window to the ADV-2 kind and supplies it with documents read by key, each
 * written by appendAdv2Document.
 */
#include "applications/V_adv2.h"

#include "applications/ApplicationPackets.h"
#include "applications/CertificateDocuments.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv2::TfV_adv2(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv2)
{
    setObjectName(u"fV_adv2"_s);
}

std::unique_ptr<ApplicationDocuments> TfV_adv2::documents() const
{
    return std::make_unique<KeyedDocuments>(m_kind, &appendAdv2Document);
}

} // namespace vorn

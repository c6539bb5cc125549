/*
 * Ties the export window to the ADV-1 kind and supplies it with documents read by key, each
 * written by appendAdv1Document.
 */
#include "applications/V_adv1.h"

#include "applications/Adv1Document.h"
#include "applications/ApplicationPackets.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv1::TfV_adv1(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv1)
{
    setObjectName(u"fV_adv1"_s);
}

std::unique_ptr<ApplicationDocuments> TfV_adv1::documents() const
{
    return std::make_unique<KeyedDocuments>(m_kind, &appendAdv1Document);
}

} // namespace vorn

/*
 * Registers this object as Qt's URL handler for each given scheme and removes those same handlers
 * on destruction, before its slot disappears.
 */
#include "tests/support/DesktopCatcher.h"

#include <QDesktopServices>

namespace vorn::test {

DesktopCatcher::DesktopCatcher(QStringList schemes)
    : m_schemes(std::move(schemes))
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopCatcher::~DesktopCatcher()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace vorn::test

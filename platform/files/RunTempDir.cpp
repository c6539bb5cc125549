#include "platform/files/RunTempDir.h"

#include <QDir>

namespace vorn {

RunTempDir::RunTempDir()
    : m_dir(QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-XXXXXX")))
{
}

bool RunTempDir::isValid() const
{
    return m_dir.isValid();
}

QString RunTempDir::path() const
{
    return m_dir.isValid() ? m_dir.path() : QString();
}

} // namespace vorn

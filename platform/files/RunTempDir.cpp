#include "platform/files/RunTempDir.h"

#include <QDir>

namespace vorn {

RunTempDir::RunTempDir()
    : dir_(QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-XXXXXX")))
{
}

bool RunTempDir::isValid() const
{
    return dir_.isValid();
}

QString RunTempDir::path() const
{
    return dir_.isValid() ? dir_.path() : QString();
}

} // namespace vorn

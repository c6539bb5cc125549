#include "tests/support/TestSupport.h"

#include <QDir>

namespace vorn::test {

QString sourceDir()
{
    return QStringLiteral(VORN_SOURCE_DIR);
}

QString fixture(const QString& relativePath)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relativePath);
}

QString programDir()
{
    return QStringLiteral(VORN_PROGRAM_DIR);
}

} // namespace vorn::test

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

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

bool copyBuiltTemplates(const QString& etalonFolder)
{
    const QDir from(QDir(programDir()).filePath(QStringLiteral("ETALON")));
    const QDir to(etalonFolder);
    if (!from.exists() || !to.mkpath(QStringLiteral(".")))
        return false;
    for (QDirIterator it(from.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString target = to.filePath(from.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!to.mkpath(target))
                return false;
            continue;
        }
        QFile::remove(target);
        if (!QFile::copy(path, target))
            return false;
    }
    return true;
}

} // namespace vorn::test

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

bool copyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    const QDir target(to);
    if (!source.exists() || !target.mkpath(QStringLiteral(".")))
        return false;
    for (QDirIterator it(source.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString copy = target.filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!target.mkpath(copy))
                return false;
            continue;
        }
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            return false;
    }
    return true;
}

bool copyBuiltTemplates(const QString& etalonFolder)
{
    return copyFolder(QDir(programDir()).filePath(QStringLiteral("ETALON")), etalonFolder);
}

} // namespace vorn::test

#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/statvfs.h>

namespace vorn {

namespace {

// The entry of the folder spelt like `name` in any case; the exact spelling first, then the
// first other spelling in name order, so that the choice is the same on every run.
QString matchInFolder(const QString& folder, const QString& name)
{
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(folder, entry);
    }
    return {};
}

struct Resolved
{
    QString existing;    // the longest existing part, in its stored spelling
    QStringList missing; // the components after it that do not exist
};

Resolved resolve(const QString& folder, const QString& relativePath)
{
    Resolved r;
    r.existing = QDir::isAbsolutePath(relativePath) ? QDir::rootPath() : folder;
    const QStringList parts = relativePath.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString next = matchInFolder(r.existing, parts[i]);
        if (next.isEmpty()) {
            r.missing = parts.mid(i);
            break;
        }
        r.existing = next;
    }
    return r;
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

QString findExisting(const QString& folder, const QString& relativePath)
{
    const Resolved r = resolve(folder, relativePath);
    if (!r.missing.isEmpty() || !QFileInfo::exists(r.existing))
        return {};
    return r.existing;
}

QString pathForNew(const QString& folder, const QString& relativePath)
{
    const Resolved r = resolve(folder, relativePath);
    if (r.missing.isEmpty())
        return r.existing;
    return joinPath(r.existing, r.missing.join(u'/'));
}

int removeMatching(const QString& folder, const QString& wildcard)
{
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(wildcard),
                                      QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    int removed = 0;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (pattern.match(entry).hasMatch() && QFile::remove(dir.filePath(entry)))
            ++removed;
    }
    return removed;
}

std::optional<qint64> freeSpace(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            return std::nullopt;
        existing = parent;
    }
    // Asked of the file system itself: the mount table may name paths this process cannot see
    // (a chroot or a container), and then a lookup through it finds no volume.
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(existing).constData(), &volume) != 0)
        return std::nullopt;
    return static_cast<qint64>(volume.f_bavail) * static_cast<qint64>(volume.f_frsize);
}

} // namespace vorn

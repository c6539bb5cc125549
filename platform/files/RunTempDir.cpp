#include "platform/files/RunTempDir.h"

#include "platform/files/StrayFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <limits>

namespace vorn {

namespace {

const QString kPattern = QStringLiteral("vorn-");

// Whether a process of that number still runs (one of another user counts as running).
bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Folders of earlier runs whose process is gone; a folder without its owner's number (being
// made right now, or made by another program) is left alone.
void removeAbandoned(const QDir& temp)
{
    const QStringList names = temp.entryList({kPattern + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        QDir folder(temp.filePath(name));
        QFile owner(folder.filePath(QString::fromLatin1(RunTempDir::ownerFile)));
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const qint64 pid = owner.read(32).trimmed().toLongLong(&ok);
        owner.close();
        if (ok && !processRuns(pid)) {
            strayFiles::removeNoted(folder.path());
            folder.removeRecursively();
        }
    }
}

} // namespace

RunTempDir::RunTempDir()
    : m_dir(QDir(QDir::tempPath()).filePath(kPattern + QStringLiteral("XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    QFile owner(QDir(m_dir.path()).filePath(QString::fromLatin1(ownerFile)));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(QCoreApplication::applicationPid()));
    owner.close();
    removeAbandoned(QDir(QDir::tempPath()));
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

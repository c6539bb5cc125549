/*
 * Keeps one small file per write in progress, holding the path being written. noteIn sets the
 * folder that all threads share; a Note creates its file there and unlinks it when destroyed, so a
 * kill in between leaves it behind. removeNoted reads such leftovers, so it has to run before
 * their folder is deleted, as RunTempDir.cpp does.
 */
#include "platform/files/StrayFiles.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn::strayFiles {
namespace {

const QString kNotePrefix = QStringLiteral("writing-");

// Files may be written from more than one thread.
QMutex g_mutex;
QByteArray g_folder;
std::atomic<quint64> g_counter{0};

QByteArray folder()
{
    const QMutexLocker lock(&g_mutex);
    return g_folder;
}

} // namespace

void noteIn(const QString& folder)
{
    const QMutexLocker lock(&g_mutex);
    g_folder = folder.isEmpty() ? QByteArray() : QFile::encodeName(folder);
}

Note::Note(const QByteArray& path)
{
    const QByteArray notes = folder();
    if (notes.isEmpty())
        return;
    // The atomic counter gives threads distinct names: writing-1, writing-2 and so on.
    const QByteArray note = notes + '/' + QFile::encodeName(kNotePrefix) + QByteArray::number(++g_counter);
    const int fd = ::open(note.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // the file is still written; only a kill would leave it behind
    // A short write counts as a failure, since a cut path could name another file.
    const bool written = ::write(fd, path.constData(), std::size_t(path.size())) == path.size();
    ::close(fd);
    if (written)
        m_note = note;
    else
        ::unlink(note.constData());
}

Note::~Note()
{
    if (!m_note.isEmpty())
        ::unlink(m_note.constData());
}

void removeNoted(const QString& folder)
{
    const QDir run(folder);
    for (const QString& name : run.entryList({kNotePrefix + u'*'}, QDir::Files | QDir::NoSymLinks)) {
        QFile note(run.filePath(name));
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QByteArray path = note.read(64 * 1024);
        note.close();
        struct stat info {};
        // lstat looks at the entry itself, so a link under the noted name stays.
        if (path.endsWith('~') && ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.constData());
    }
}

} // namespace vorn::strayFiles

#include "platform/files/AtomicFile.h"

#include "platform/files/StrayFiles.h"
#include "platform/files/SystemErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// Small writes are gathered so that a table written row by row costs few system calls.
constexpr qsizetype kGatherBytes = 256 * 1024;

// 0 when every byte went, else the reason: a write that stores nothing and names no error
// can only mean that there is no room.
int writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

} // namespace

AtomicFile::AtomicFile(QString path, Durability durability) : m_path(std::move(path)), m_durability(durability) {}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    discard();
    m_error.clear();
    // A link is written through, as an editor would: the link stays a link.
    const QFileInfo info(m_path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : m_path;
    m_path = target;
    const QByteArray encoded = QFile::encodeName(target);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_tempPath = encoded + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + '~';
        // 0666 under the umask, as any new file of the program; an existing file keeps its mode.
        m_fd = ::open(m_tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            m_tempPath.clear();
            return fail(systemErrorText(errno));
        }
    }
    if (m_fd < 0) {
        m_tempPath.clear();
        return fail(systemErrorText(EEXIST));
    }
    m_note = std::make_unique<strayFiles::Note>(m_tempPath);
    struct stat existing {};
    if (::stat(encoded.constData(), &existing) == 0)
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return fail(m_error.isEmpty() ? systemErrorText(EBADF) : m_error);
    if (m_pending.size() + bytes.size() > kGatherBytes && !flushPending())
        return false;
    if (bytes.size() < kGatherBytes) {
        m_pending.append(bytes);
        return true;
    }
    if (const int error = writeAll(m_fd, bytes.data(), bytes.size()))
        return fail(systemErrorText(error));
    return true;
}

bool AtomicFile::flushPending()
{
    const int error = writeAll(m_fd, m_pending.constData(), m_pending.size());
    m_pending.clear();
    return error == 0 || fail(systemErrorText(error));
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return fail(m_error.isEmpty() ? systemErrorText(EBADF) : m_error);
    if (!flushPending())
        return false;
    // A full disk may show itself only when the data reach it, at the sync or at the close.
    if (m_durability == Durability::Synced && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(systemErrorText(errno));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(systemErrorText(errno));
    if (::rename(m_tempPath.constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(systemErrorText(errno));
    m_tempPath.clear();
    m_note.reset();
    return true;
}

bool AtomicFile::fail(const QString& reason)
{
    m_error = reason;
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.isEmpty())
        ::unlink(m_tempPath.constData());
    m_tempPath.clear();
    m_note.reset();
    m_pending.clear();
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    AtomicFile file(path);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace vorn

#include "platform/dbf/DbfFile.h"

#include "platform/dbf/DbfTagCatalog.h"
#include "platform/text/Dates.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kBlockBytes = 16 * 1024;
constexpr std::size_t kCacheBytes = 32 * 1024 * 1024;
// Writers of other processes lock this byte, far beyond any table's end.
constexpr off_t kWriteLockOffset = 0x40000000;

using Registry = QHash<QString, std::weak_ptr<DbfFile>>;

Registry& registry()
{
    static Registry files;
    return files;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

DbfFile::DbfFile(const QString& path, bool rawText)
    : m_path(path), m_fileName(QFileInfo(path).fileName()), m_file(path), m_rawText(rawText)
{
}

DbfFile::~DbfFile()
{
    registry().remove(m_path);
    if (m_file.isOpen())
        ::flock(fd(), LOCK_UN);
}

void DbfFile::fail(DbfError::Kind kind, const QString& problem) const
{
    throw DbfError(kind, m_path, problem);
}

bool DbfFile::isOpen(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && !registry().value(canonical).expired();
}

std::shared_ptr<DbfFile> DbfFile::acquire(const QString& path, bool exclusive, bool rawText)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        throw DbfError(DbfError::Kind::NotFound, path, QStringLiteral("файл таблицы не найден"));

    if (auto shared = registry().value(canonical).lock()) {
        // Held without cursors (by a reader of the state alone), the file can still be had.
        if (exclusive && !shared->m_exclusive && shared->m_users == 0 && shared->m_rawText == rawText
            && shared->lockOthersOut()) {
            shared->m_exclusive = true;
            return shared;
        }
        if (exclusive || shared->m_exclusive)
            shared->fail(DbfError::Kind::Locked,
                         exclusive ? QStringLiteral("таблица уже открыта в программе, монопольный доступ невозможен")
                                   : QStringLiteral("таблица открыта монопольно"));
        if (shared->m_rawText != rawText)
            shared->fail(DbfError::Kind::Misuse,
                         QStringLiteral("таблица уже открыта с другим способом чтения текста"));
        return shared;
    }

    std::shared_ptr<DbfFile> file(new DbfFile(canonical, rawText));
    file->openFile(exclusive);
    file->readHeader();
    file->rebuildTags();
    registry().insert(canonical, file);
    return file;
}

void DbfFile::openFile(bool exclusive)
{
    m_writable = m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!m_writable && !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(DbfError::Kind::Io, QStringLiteral("файл не открывается: ") + m_file.errorString());
    if (::flock(fd(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        fail(DbfError::Kind::Locked,
             exclusive ? QStringLiteral("таблица используется другой программой, монопольный доступ невозможен")
                       : QStringLiteral("таблица открыта монопольно другой программой"));
    m_exclusive = exclusive;
}

qint64 DbfFile::currentSize() const
{
    struct stat info {};
    if (::fstat(fd(), &info) != 0)
        fail(DbfError::Kind::Io, QStringLiteral("размер файла не определяется: ") + systemError());
    return info.st_size;
}

void DbfFile::readHeader()
{
    QByteArray bytes(DbfHeader::kFixedSize, '\0');
    const ssize_t got = ::pread(fd(), bytes.data(), bytes.size(), 0);
    // The size is taken after the count: another program writes a record before it counts
    // it, so the size seen now holds every record counted.
    const qint64 size = currentSize();
    if (got >= DbfHeader::kFixedSize) {
        const int length = DbfHeader::lengthIn(bytes);
        if (length > DbfHeader::kFixedSize && length <= size) {
            bytes.resize(length);
            if (::pread(fd(), bytes.data(), length, 0) != length)
                fail(DbfError::Kind::Io, QStringLiteral("заголовок не читается: ") + systemError());
        }
    } else {
        bytes.resize(qMax<ssize_t>(got, 0));
    }
    const quint8 driver = bytes.size() > 29 ? quint8(bytes[29]) : 0;
    m_page = m_rawText ? Codepage::Cp1251 : codepageOfDriver(driver);
    m_header = DbfHeader::parse(bytes, size, m_page, m_path);
    m_blockRecords = quint32(qMax<std::size_t>(1, kBlockBytes / m_header.recordLength));
}

void DbfFile::rebuildTags()
{
    const QFileInfo info(m_path);
    const QList<DbfTagDefinition> defined = DbfTagCatalog::instance().tags(info.absolutePath(), info.fileName());
    std::vector<std::shared_ptr<DbfTag>> tags;
    if (m_tags.empty()) {
        for (const DbfTagDefinition& d : defined)
            tags.push_back(std::make_shared<DbfTag>(
                d.name, DbfKeyExpression::compile(d.expression, m_header.fields, m_page == Codepage::Cp866, m_path)));
        m_tags = std::move(tags);
    }
    for (const auto& tag : m_tags)
        tag->rebuild(recordCount(), [this](quint32 recno) {
            const char* r = record(recno);
            return r[0] == '*' ? nullptr : r;
        });
}

const char* DbfFile::record(quint32 recno)
{
    Q_ASSERT(recno >= 1 && recno <= recordCount());
    const quint32 block = (recno - 1) / m_blockRecords;
    const quint32 first = block * m_blockRecords + 1;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        const quint32 count = qMin(m_blockRecords, recordCount() - first + 1);
        std::vector<char> bytes(std::size_t(count) * m_header.recordLength);
        const ssize_t got = ::pread(fd(), bytes.data(), bytes.size(), m_header.recordOffset(first));
        if (got != ssize_t(bytes.size()))
            fail(DbfError::Kind::Damaged, QStringLiteral("записи %1–%2 не читаются: файл укорочен или недоступен")
                                              .arg(first).arg(first + count - 1));
        if (m_cachedBytes + bytes.size() > kCacheBytes) {
            m_blocks.clear();
            m_cachedBytes = 0;
        }
        m_cachedBytes += bytes.size();
        it = m_blocks.emplace(block, std::move(bytes)).first;
    }
    return it->second.data() + std::size_t(recno - first) * m_header.recordLength;
}

void DbfFile::touched(quint32 recno, QByteArrayView bytes)
{
    ++m_generation;
    const quint32 block = (recno - 1) / m_blockRecords;
    const auto it = m_blocks.find(block);
    if (it == m_blocks.end())
        return;
    // The cached block takes the written bytes, so that a writer does not read back its rows.
    std::vector<char>& cached = it->second;
    const std::size_t at = std::size_t(recno - 1 - block * m_blockRecords) * m_header.recordLength;
    if (at + bytes.size() <= cached.size()) {
        std::copy(bytes.begin(), bytes.end(), cached.begin() + at);
    } else if (at == cached.size() && bytes.size() == m_header.recordLength) {
        cached.insert(cached.end(), bytes.begin(), bytes.end());
        m_cachedBytes += bytes.size();
    } else {
        m_cachedBytes -= cached.size();
        m_blocks.erase(it);
    }
}

void DbfFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    if (::pwrite(fd(), bytes.data(), bytes.size(), offset) != bytes.size())
        fail(DbfError::Kind::Io, QStringLiteral("запись в файл не удалась: ") + systemError());
}

QDate DbfFile::updateDate()
{
    // Asking the clock for the local date on every write would cost more than the write.
    if (!m_date.isValid() || !m_dateAge.isValid() || m_dateAge.elapsed() > 10'000) {
        m_date = today();
        m_dateAge.start();
    }
    return m_date;
}

void DbfFile::writeCount(quint32 count)
{
    const QDate date = updateDate();
    char fixed[7];
    fixed[0] = char(date.year() - 1900);
    fixed[1] = char(date.month());
    fixed[2] = char(date.day());
    qToLittleEndian<quint32>(count, fixed + 3);
    writeAt(1, QByteArrayView(fixed, sizeof fixed));
    if (m_header.productionIndex != 0 && !m_productionFlagCleared) {
        // The engine keeps its tags in memory: a production index on disk would go stale,
        // so other dBase programs are told not to trust it.
        writeAt(28, QByteArrayView("\0", 1));
        m_productionFlagCleared = true;
    }
    m_header.recordCount = count;
    m_header.lastUpdate = date;
}

quint32 DbfFile::append(const char* rec)
{
    const quint32 recno = recordCount() + 1;
    QByteArray bytes(rec, m_header.recordLength);
    bytes.append(DbfHeader::kEndOfData);
    writeAt(m_header.recordOffset(recno), bytes);
    writeCount(recno);
    touched(recno, QByteArrayView(rec, m_header.recordLength));
    for (const auto& tag : m_tags)
        tag->insert(recno, rec);
    return recno;
}

void DbfFile::update(quint32 recno, const char* rec)
{
    writeAt(m_header.recordOffset(recno), QByteArrayView(rec, m_header.recordLength));
    writeCount(recordCount());
    touched(recno, QByteArrayView(rec, m_header.recordLength));
    for (const auto& tag : m_tags)
        tag->update(recno, rec);
}

void DbfFile::markDeleted(quint32 recno)
{
    writeAt(m_header.recordOffset(recno), QByteArrayView("*", 1));
    writeCount(recordCount());
    touched(recno, QByteArrayView("*", 1));
    for (const auto& tag : m_tags)
        tag->remove(recno);
}

void DbfFile::zap()
{
    // Cursors of this program share the emptied state; other programs must not hold it.
    const bool lockedOut = m_exclusive || lockOthersOut();
    if (!lockedOut)
        fail(DbfError::Kind::Locked, QStringLiteral("таблицу нельзя очистить: она используется другой программой"));
    const auto giveBack = qScopeGuard([&] {
        if (!m_exclusive)
            ::flock(fd(), LOCK_SH);
    });
    writeCount(0);
    writeAt(m_header.headerLength, QByteArrayView(&DbfHeader::kEndOfData, 1));
    if (::ftruncate(fd(), m_header.headerLength + 1) != 0)
        fail(DbfError::Kind::Io, QStringLiteral("файл не укорачивается: ") + systemError());
    m_blocks.clear();
    m_cachedBytes = 0;
    ++m_generation;
    for (const auto& tag : m_tags)
        tag->clear();
}

void DbfFile::pack()
{
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    QByteArray header(m_header.headerLength, '\0');
    if (::pread(fd(), header.data(), header.size(), 0) != header.size())
        fail(DbfError::Kind::Io, QStringLiteral("заголовок не читается: ") + systemError());

    quint32 live = 0;
    for (quint32 recno = 1; recno <= recordCount(); ++recno)
        live += isDeleted(recno) ? 0 : 1;
    const QDate date = today();
    header[1] = char(date.year() - 1900);
    header[2] = char(date.month());
    header[3] = char(date.day());
    qToLittleEndian<quint32>(live, header.data() + 4);

    // The packed table is written beside the old one and takes its place only when whole.
    QSaveFile packed(m_path);
    bool written = packed.open(QIODevice::WriteOnly) && packed.write(header) == header.size();
    for (quint32 recno = 1; written && recno <= recordCount(); ++recno) {
        const char* r = record(recno);
        if (r[0] != '*')
            written = packed.write(r, m_header.recordLength) == m_header.recordLength;
    }
    written = written && packed.write(&DbfHeader::kEndOfData, 1) == 1 && packed.flush();
    if (!written || !packed.commit()) {
        const QString reason = packed.errorString();
        packed.cancelWriting();
        fail(DbfError::Kind::Io, QStringLiteral("упаковка не удалась, таблица осталась прежней: ") + reason);
    }

    ::flock(fd(), LOCK_UN);
    m_file.close();
    openFile(true);
    m_header.recordCount = live;
    m_header.lastUpdate = date;
    m_blocks.clear();
    m_cachedBytes = 0;
    ++m_generation;
    rebuildTags();
}

void DbfFile::reload()
{
    char fixed[8];
    if (::pread(fd(), fixed, sizeof fixed, 0) != ssize_t(sizeof fixed))
        fail(DbfError::Kind::Io, QStringLiteral("заголовок не читается: ") + systemError());
    const quint32 count = qFromLittleEndian<quint32>(fixed + 4);
    m_blocks.clear();
    m_cachedBytes = 0;
    ++m_generation;
    if (count == recordCount())
        return;
    if (m_header.recordOffset(count + 1) > currentSize())
        fail(DbfError::Kind::Damaged, QStringLiteral("файл повреждён: заголовок называет %1 записей").arg(count));
    m_header.recordCount = count;
    rebuildTags();
}

bool DbfFile::lockOthersOut()
{
    if (::flock(fd(), LOCK_EX | LOCK_NB) == 0)
        return true;
    // A refused upgrade may have dropped the shared lock: take it again.
    ::flock(fd(), LOCK_SH | LOCK_NB);
    return false;
}

bool DbfFile::tryExclusive()
{
    if (m_users > 1 || !lockOthersOut())
        return false;
    m_exclusive = true;
    return true;
}

void DbfFile::releaseExclusive()
{
    if (m_exclusive)
        ::flock(fd(), LOCK_SH); // a shared lock is never refused to the holder of an exclusive one
    m_exclusive = false;
}

DbfFile::WriteLock::WriteLock(DbfFile& file) : m_file(file)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWriteLockOffset;
    lock.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(file.fd(), F_SETLKW, &lock);
    } while (result != 0 && errno == EINTR); // a signal is no reason to give up the wait
    if (result != 0)
        file.fail(DbfError::Kind::Locked, QStringLiteral("таблица не блокируется для записи: ") + systemError());
}

DbfFile::WriteLock::~WriteLock()
{
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWriteLockOffset;
    lock.l_len = 1;
    ::fcntl(m_file.fd(), F_SETLK, &lock);
}

std::shared_ptr<DbfTag> DbfFile::tag(const QString& name) const
{
    for (const auto& t : m_tags)
        if (t->name().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

std::shared_ptr<DbfTag> DbfFile::addTag(const QString& name, const QString& expression)
{
    auto fresh = std::make_shared<DbfTag>(
        name, DbfKeyExpression::compile(expression, m_header.fields, m_page == Codepage::Cp866, m_path));
    fresh->rebuild(recordCount(), [this](quint32 recno) {
        const char* r = record(recno);
        return r[0] == '*' ? nullptr : r;
    });
    removeTag(name);
    m_tags.push_back(fresh);
    const QFileInfo info(m_path);
    DbfTagCatalog::instance().add(info.absolutePath(), info.fileName(), {name, expression});
    return fresh;
}

void DbfFile::removeTag(const QString& name)
{
    std::erase_if(m_tags, [&](const auto& t) {
        if (t->name().compare(name, Qt::CaseInsensitive) != 0)
            return false;
        t->detach();
        return true;
    });
    const QFileInfo info(m_path);
    DbfTagCatalog::instance().remove(info.absolutePath(), info.fileName(), name);
}

} // namespace vorn

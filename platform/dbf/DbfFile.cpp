#include "platform/dbf/DbfFile.h"

#include "platform/dbf/DbfKeptTags.h"
#include "platform/dbf/DbfSteps.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/dbf/DbfTagKeep.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/SystemErrors.h"
#include "platform/text/Dates.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kBlockBytes = 16 * 1024;
// A pass over the whole table reads this much at a time; so does a bulk append write.
constexpr std::size_t kScanBytes = 1024 * 1024;
// A table whose file is replaced again and again under the opening is given up on.
constexpr int kOpenAttempts = 20;
// Writers of every process lock this byte, far beyond any table's end.
constexpr off_t kWriteLockOffset = 0x40000000;
constexpr int kCountAt = 4;
// The change counter; dBase reserves bytes 16-27 of the header for multi-user processing.
constexpr int kChangesAt = 16;

using Registry = QHash<QString, std::weak_ptr<DbfFile>>;

Registry& registry()
{
    static Registry files;
    return files;
}

QString systemError()
{
    return systemErrorText(errno);
}

quint32 u32At(const std::array<char, DbfHeader::kFixedSize>& fixed, int at)
{
    return qFromLittleEndian<quint32>(fixed.data() + at);
}

// The fixed parts differ only where writers of the engine write: the date, the count and
// the change counter.
bool sameLayout(const std::array<char, DbfHeader::kFixedSize>& a, const std::array<char, DbfHeader::kFixedSize>& b)
{
    const auto equal = [&](int from, int to) { return std::equal(a.begin() + from, a.begin() + to, b.begin() + from); };
    return a[0] == b[0] && equal(kCountAt + 4, kChangesAt) && equal(kChangesAt + 4, DbfHeader::kFixedSize);
}

// Field names are mostly ASCII, looked up by the million: those letters fold without the tables.
char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    return c.toCaseFolded().unicode();
}

// A field name folded to one case, as names compare (one-byte code pages); a name of a dBase
// field is at most ten letters, so the usual one stays in place.
class FoldedName
{
public:
    explicit FoldedName(QStringView name)
    {
        char16_t* out = m_short.data();
        if (name.size() > qsizetype(m_short.size())) {
            m_long.resize(name.size());
            out = reinterpret_cast<char16_t*>(m_long.data());
        }
        std::size_t hash = std::size_t(name.size());
        for (qsizetype i = 0; i < name.size(); ++i) {
            out[i] = folded(name[i]);
            hash = hash * 31 + out[i];
        }
        m_hash = hash;
        m_view = QStringView(out, name.size());
    }
    Q_DISABLE_COPY_MOVE(FoldedName)

    QStringView view() const { return m_view; }
    std::size_t hash() const { return m_hash; }

private:
    std::array<char16_t, 16> m_short;
    QString m_long;
    QStringView m_view;
    std::size_t m_hash = 0;
};

QString lostRecordsText(quint32 counted, quint32 held)
{
    return QStringLiteral("файл повреждён: в заголовке %1 записей, а в файле их %2.\r"
                          "Запустите упаковку и индексацию баз данных\r"
                          "(Сервис-Реорганизация базы, кнопка «Упаковка»).")
        .arg(counted)
        .arg(quint64(counted) + held);
}

void sortUnique(std::vector<quint32>& recnos)
{
    std::sort(recnos.begin(), recnos.end());
    recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
}

void takeFileState(const struct stat& info, DbfDiskStamp& stamp)
{
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    stamp.inode = info.st_ino;
}

// A change within the tick of the file system's clock that stamped the file leaves its
// times as they were: only a stamp older than the tick now tells every later change. Times
// in whole seconds come from a file system that keeps no finer ones (FAT keeps two seconds).
bool settled(const DbfDiskStamp& stamp)
{
    constexpr qint64 kSecond = 1'000'000'000;
    timespec now {};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
        return false;
    const qint64 last = std::max(stamp.modifiedNs, stamp.changedNs);
    const bool coarse = stamp.modifiedNs % kSecond == 0 && stamp.changedNs % kSecond == 0;
    return last + (coarse ? 2 * kSecond : 0) < qint64(now.tv_sec) * kSecond + now.tv_nsec;
}

// Waits out the tick that stamped the file: tags this large take longer to build than a tick
// lasts. A stamp still ahead after a few ticks (another machine's clock) is not waited for.
bool settleWhenWorth(const DbfDiskStamp& stamp, std::size_t builtBytes)
{
    constexpr std::size_t kWorthWaiting = std::size_t(1) << 20;
    constexpr int kMostWaitMs = 20;
    if (settled(stamp))
        return true;
    if (builtBytes < kWorthWaiting)
        return false;
    for (int waitedMs = 0; waitedMs < kMostWaitMs; ++waitedMs) {
        const timespec millisecond{0, 1'000'000};
        ::nanosleep(&millisecond, nullptr);
        if (settled(stamp))
            return true;
    }
    return false;
}

int setLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWriteLockOffset;
    lock.l_len = 1;
    // Locks of the open file, not of the process: closing another descriptor of the
    // file elsewhere in the program does not let them go. A file system without them
    // gets the process's locks.
    for (const bool ofd : {true, false}) {
        const int command = type == F_UNLCK ? (ofd ? F_OFD_SETLK : F_SETLK) : (ofd ? F_OFD_SETLKW : F_SETLKW);
        int result = 0;
        do {
            result = ::fcntl(fd, command, &lock);
        } while (result != 0 && errno == EINTR); // a signal is no reason to give up the wait
        if (result == 0 || errno != EINVAL)
            return result;
    }
    return -1;
}

} // namespace

DbfFile::DbfFile(const QString& path, bool rawText)
    : m_path(path), m_fileName(QFileInfo(path).fileName()), m_file(path), m_rawText(rawText)
{
}

DbfFile::~DbfFile()
{
    keepBuilt();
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

std::shared_ptr<DbfFile> DbfFile::acquire(const QString& path, bool exclusive, bool rawText, bool readOnly)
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
    file->openFile(exclusive, readOnly);
    file->readHeader();
    if (file->m_lost > 0)
        file->fail(DbfError::Kind::Damaged, lostRecordsText(file->recordCount(), file->m_lost));
    file->compileTags();
    file->agree();
    file->takeBackBuilt();
    registry().insert(canonical, file);
    return file;
}

quint32 DbfFile::takeInLostRecords(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        throw DbfError(DbfError::Kind::NotFound, path, QStringLiteral("файл таблицы не найден"));
    if (isOpen(canonical)) // it opened, so nothing was lost
        return 0;
    DbfFile file(canonical, false);
    file.openFile(true); // no other program writes the records while they are counted
    file.readHeader();
    if (file.m_lost > 0)
        file.writeCount(file.recordCount() + file.m_lost);
    return file.m_lost;
}

void DbfFile::openFile(bool exclusive, bool readOnly)
{
    // A table packed or swapped by another program between our opening and our lock is a
    // new file on the path: the lock taken on the old one guards nothing, and rows written
    // there are lost with it. The path is opened again until it leads to the locked file.
    for (int attempt = 1;; ++attempt) {
        m_writable = !readOnly && m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        if (!m_writable && !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            fail(DbfError::Kind::Io, QStringLiteral("файл не открывается: ") + systemErrorText(m_file));
        (void)dbfStepAllowed(DbfStep::Opened, m_path);
        if (::flock(fd(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            m_file.close();
            fail(DbfError::Kind::Locked,
                 exclusive ? QStringLiteral("таблица используется другой программой, монопольный доступ невозможен")
                           : QStringLiteral("таблица открыта монопольно другой программой"));
        }
        if (lockedFileIsOnPath())
            break;
        m_file.close();
        if (attempt == kOpenAttempts)
            fail(DbfError::Kind::Locked, QStringLiteral("файл таблицы всё время заменяется другой программой"));
    }
    m_exclusive = exclusive;
}

bool DbfFile::lockedFileIsOnPath() const
{
    struct stat opened {};
    struct stat onPath {};
    return ::fstat(fd(), &opened) == 0 && ::stat(QFile::encodeName(m_path).constData(), &onPath) == 0
           && opened.st_dev == onPath.st_dev && opened.st_ino == onPath.st_ino;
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
    // Writers wait while the header is read, so that it is read whole. Where the file
    // system has no such locks it is read all the same.
    const bool locked = enterLock(F_RDLCK);
    const auto unlock = qScopeGuard([&] { leaveLock(locked); });
    QByteArray bytes(DbfHeader::kFixedSize, '\0');
    const ssize_t got = ::pread(fd(), bytes.data(), bytes.size(), 0);
    bytes.resize(qMax<ssize_t>(got, 0));
    const int length = DbfHeader::lengthIn(bytes);
    if (length > DbfHeader::kFixedSize) {
        bytes.resize(length);
        bytes.resize(qMax<ssize_t>(::pread(fd(), bytes.data(), length, 0), 0));
    }
    // The size is taken after the last reading of the count: another program writes a record
    // before it counts it, so the size seen now holds every record counted.
    const qint64 size = currentSize();
    const quint8 driver = bytes.size() > 29 ? quint8(bytes[29]) : 0;
    m_page = m_rawText ? Codepage::Cp1251 : codepageOfDriver(driver);
    m_header = DbfHeader::parse(bytes, size, m_page, m_path);
    m_nameHashes.clear();
    m_foldedNames.clear();
    for (const DbfField& field : m_header.fields) {
        const FoldedName name(field.name);
        m_nameHashes.push_back(name.hash());
        m_foldedNames.push_back(name.view().toString());
    }
    // Open addressing at most half full: a name is found at its slot or the next few. Of
    // fields of one name the first takes the earlier slot.
    std::size_t room = 2;
    while (room < 2 * m_nameHashes.size())
        room *= 2;
    m_nameSlots.assign(room, -1);
    for (std::size_t i = 0; i < m_nameHashes.size(); ++i) {
        std::size_t slot = m_nameHashes[i] & (room - 1);
        while (m_nameSlots[slot] >= 0)
            slot = (slot + 1) & (room - 1);
        m_nameSlots[slot] = int(i);
    }
    // The size alone does not prove the count: a file may be long without holding records
    // (a sparse one is any length at no cost). The last counted record must be one, before
    // anything is allocated by the count.
    char lastFlag = 0;
    if (m_header.recordCount > 0
        && (::pread(fd(), &lastFlag, 1, m_header.recordOffset(m_header.recordCount)) != 1
            || (lastFlag != ' ' && lastFlag != '*')))
        fail(DbfError::Kind::Damaged, QStringLiteral("файл повреждён: заголовок называет %1 записей, а последней из них в файле нет")
                                          .arg(m_header.recordCount));
    std::copy_n(bytes.constData(), m_fixed.size(), m_fixed.begin());
    m_blockRecords = quint32(qMax<std::size_t>(1, kBlockBytes / m_header.recordLength));
    m_lost = lostRecords(size);
}

quint32 DbfFile::lostRecords(qint64 size) const
{
    const quint32 length = m_header.recordLength;
    const qint64 start = m_header.recordOffset(m_header.recordCount + 1);
    const qint64 room = qMin<qint64>((size - start) / length, std::numeric_limits<quint32>::max() - m_header.recordCount);
    if (room < 2)
        return 0;
    // A batch that another program loads keeps the end marker on its first flag until it
    // is counted, so such a table is not taken for a damaged one.
    const qint64 perRead = qMax<qint64>(2, qint64(kScanBytes / length));
    std::vector<char> bytes;
    qint64 held = 0;
    for (bool flagged = true; flagged && held < room;) {
        const qint64 count = qMin(held == 0 ? 2 : perRead, room - held);
        bytes.resize(std::size_t(count) * length);
        if (::pread(fd(), bytes.data(), bytes.size(), start + held * length) != ssize_t(bytes.size()))
            break;
        for (qint64 i = 0; flagged && i < count; ++i) {
            const char flag = bytes[std::size_t(i) * length];
            flagged = flag == ' ' || flag == '*';
            held += flagged ? 1 : 0;
        }
    }
    // A batch cut short between its first flag and its count leaves no end marker after
    // its rows (it is written after the count).
    char after = 0;
    if (held < 2 || ::pread(fd(), &after, 1, start + held * length) != 1 || after != DbfHeader::kEndOfData)
        return 0;
    return quint32(held);
}

int DbfFile::fieldIndex(QStringView name) const
{
    const FoldedName folded(name);
    const std::size_t mask = m_nameSlots.size() - 1;
    for (std::size_t slot = folded.hash() & mask; m_nameSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const auto i = std::size_t(m_nameSlots[slot]);
        if (m_nameHashes[i] == folded.hash() && QStringView(m_foldedNames[i]) == folded.view())
            return int(i);
    }
    return -1;
}

void DbfFile::compileTags()
{
    const QFileInfo info(m_path);
    for (const DbfTagDefinition& d : DbfTagCatalog::instance().tags(info.absolutePath(), info.fileName()))
        m_tags.push_back(std::make_shared<DbfTag>(
            d.name, DbfKeyExpression::compile(d.expression, m_header.fields, m_page == Codepage::Cp866, m_path)));
}

void DbfFile::rebuildTags()
{
    for (const auto& tag : m_tags)
        if (tag->isBuilt())
            build(*tag);
}

void DbfFile::readRecords(quint32 first, quint32 count, char* out) const
{
    if (first < 1 || quint64(first) + count - 1 > recordCount())
        fail(DbfError::Kind::RowGone, QStringLiteral("записей %1–%2 нет в таблице: в ней %3 записей")
                                          .arg(first).arg(quint64(first) + count - 1).arg(recordCount()));
    const quint32 onDisk = first <= countedOnDisk() ? qMin(count, countedOnDisk() - first + 1) : 0;
    const std::size_t bytes = std::size_t(onDisk) * m_header.recordLength;
    if (::pread(fd(), out, bytes, m_header.recordOffset(first)) != ssize_t(bytes))
        fail(DbfError::Kind::Damaged, QStringLiteral("записи %1–%2 не читаются: файл укорочен или недоступен")
                                          .arg(first).arg(quint64(first) + count - 1));
    overlayHeldEdits(first, onDisk, out);
    if (onDisk < count)
        std::memcpy(out + bytes, heldRecord(first + onDisk), std::size_t(count - onDisk) * m_header.recordLength);
    m_recordsReadDirectly += count;
}

QByteArray DbfFile::readRecordsOf(const std::vector<quint32>& recnos) const
{
    const std::size_t length = m_header.recordLength;
    QByteArray records(qsizetype(recnos.size() * length), Qt::Uninitialized);
    // Neighbouring records in one read.
    for (std::size_t i = 0; i < recnos.size();) {
        std::size_t run = 1;
        while (i + run < recnos.size() && recnos[i + run] == recnos[i] + run)
            ++run;
        readRecords(recnos[i], quint32(run), records.data() + i * length);
        i += run;
    }
    return records;
}

template <class Visit>
void DbfFile::scan(quint32 from, quint32 to, Visit&& visit)
{
    const quint32 length = m_header.recordLength;
    const quint64 perRead = qMax<quint64>(1, kScanBytes / length);
    std::vector<char> bytes;
    for (quint64 first = from; first <= to; first += perRead) {
        const quint32 count = quint32(qMin<quint64>(perRead, to - first + 1));
        bytes.resize(std::size_t(count) * length);
        readRecords(quint32(first), count, bytes.data());
        for (quint32 i = 0; i < count; ++i)
            visit(quint32(first) + i, bytes.data() + std::size_t(i) * length);
    }
}

void DbfFile::build(DbfTag& tag)
{
    m_keptFor.reset();
    if (m_bulk) // the keys the batch stored go with the old ones
        std::erase_if(m_bulk->m_keyed, [&](const auto& keyed) { return keyed.get() == &tag; });
    const quint32 count = recordCount();
    // The pass reads every deletion flag: the deleted rows are counted on the way when not
    // known yet, and so are kept with the tag.
    std::optional<std::vector<quint32>> deleted;
    if (!m_deleted)
        deleted.emplace();
    tag.rebuild(count, [&](auto&& visit) {
        scan(1, count, [&](quint32 recno, const char* record) {
            if (deleted && record[0] == '*')
                deleted->push_back(recno);
            visit(recno, record);
        });
    });
    if (deleted)
        m_deleted = std::move(deleted);
}

const char* DbfFile::record(quint32 recno)
{
    if (recno < 1 || recno > recordCount())
        fail(DbfError::Kind::RowGone, QStringLiteral("записи %1 больше нет в таблице: в ней %2 записей")
                                          .arg(recno).arg(recordCount()));
    if (isHeld(recno))
        return heldRecord(recno);
    const quint32 block = (recno - 1) / m_blockRecords;
    const quint32 first = block * m_blockRecords + 1;
    const std::size_t end = std::size_t(recno - first + 1) * m_header.recordLength;
    const std::size_t at = std::size_t(recno - first) * m_header.recordLength;
    // Rows are mostly read where the last one was.
    if (m_lastSlot >= 0) {
        CacheSlot& last = m_slots[std::size_t(m_lastSlot)];
        if (last.block == block && last.size >= end)
            return last.bytes + at;
    }
    qint32 slot = slotOf(block);
    // A block cached before other programs appended the row is read again.
    if (slot < 0 || m_slots[std::size_t(slot)].size < end) {
        if (slot < 0)
            slot = takeSlot(block);
        CacheSlot& read = m_slots[std::size_t(slot)];
        const quint32 count = qMin(m_blockRecords, countedOnDisk() - first + 1);
        read.size = std::size_t(count) * m_header.recordLength;
        const ssize_t got = ::pread(fd(), read.bytes, read.size, m_header.recordOffset(first));
        if (got != ssize_t(read.size)) {
            freeSlot(slot);
            fail(DbfError::Kind::Damaged, QStringLiteral("записи %1–%2 не читаются: файл укорочен или недоступен")
                                              .arg(first).arg(first + count - 1));
        }
        overlayHeldEdits(first, count, read.bytes);
    }
    CacheSlot& cached = m_slots[std::size_t(slot)];
    cached.referenced = true;
    m_lastSlot = slot;
    return cached.bytes + at;
}

qint32 DbfFile::takeSlot(quint32 block)
{
    const std::size_t blockBytes = std::size_t(m_blockRecords) * m_header.recordLength;
    const std::size_t capacity = qMax<std::size_t>(1, m_cacheLimit / qMax<std::size_t>(1, blockBytes));
    qint32 slot = -1;
    if (m_slots.size() < capacity) {
        const std::size_t index = m_slots.size();
        if (m_slotsLeftInChunk == 0) {
            // A huge page's slots, fewer for a table of fewer blocks.
            const std::size_t blocks = (std::size_t(recordCount()) + m_blockRecords - 1) / m_blockRecords;
            m_slotsLeftInChunk = std::min({qMax<std::size_t>(1, kHugePage / blockBytes), capacity - index,
                                           qMax<std::size_t>(1, blocks - qMin(blocks, index))});
            m_cacheChunks.emplace_back(m_slotsLeftInChunk * blockBytes); // unfilled
        }
        CacheChunk& chunk = m_cacheChunks.back();
        m_slots.push_back({chunk.data() + chunk.size() - m_slotsLeftInChunk * blockBytes});
        --m_slotsLeftInChunk;
        slot = qint32(index);
    } else {
        // Each pass of the hand clears the marks it passes, so the second pass at most finds one.
        for (;;) {
            const std::size_t at = m_hand;
            m_hand = (m_hand + 1) % m_slots.size();
            CacheSlot& candidate = m_slots[at];
            if (candidate.block != kNoBlock && candidate.referenced) {
                candidate.referenced = false;
                continue;
            }
            slot = qint32(at);
            freeSlot(slot);
            break;
        }
    }
    if (block >= m_slotOfBlock.size())
        m_slotOfBlock.resize(qMax<std::size_t>(std::size_t(block) + 1, m_slotOfBlock.size() * 2), -1);
    m_slotOfBlock[block] = slot;
    m_slots[std::size_t(slot)].block = block;
    m_slots[std::size_t(slot)].referenced = false;
    return slot;
}

void DbfFile::freeSlot(qint32 slot)
{
    CacheSlot& freed = m_slots[std::size_t(slot)];
    if (freed.block != kNoBlock)
        m_slotOfBlock[freed.block] = -1;
    freed.block = kNoBlock;
    freed.size = 0;
    freed.referenced = false;
    if (m_lastSlot == slot)
        m_lastSlot = -1;
}

void DbfFile::dropBlocks()
{
    m_slots.clear();
    m_cacheChunks.clear();
    m_slotsLeftInChunk = 0;
    m_slotOfBlock.clear();
    m_hand = 0;
    m_lastSlot = -1;
}

void DbfFile::limitCache(std::size_t bytes)
{
    dropBlocks();
    m_cacheLimit = bytes;
}

std::size_t DbfFile::cachedBlocks() const
{
    return std::size_t(std::count_if(m_slots.begin(), m_slots.end(), [](const CacheSlot& s) { return s.block != kNoBlock; }));
}

void DbfFile::touched(quint32 recno, QByteArrayView bytes)
{
    ++m_generation;
    const quint32 block = (recno - 1) / m_blockRecords;
    const qint32 slot = slotOf(block);
    if (slot < 0)
        return;
    // The cached block takes the written bytes, so that a writer does not read back its rows.
    CacheSlot& cached = m_slots[std::size_t(slot)];
    const std::size_t at = std::size_t(recno - 1 - block * m_blockRecords) * m_header.recordLength;
    if (at + bytes.size() <= cached.size) {
        std::copy(bytes.begin(), bytes.end(), cached.bytes + at);
    } else if (at == cached.size && bytes.size() == m_header.recordLength) {
        std::copy(bytes.begin(), bytes.end(), cached.bytes + at);
        cached.size += bytes.size();
    } else {
        freeSlot(slot);
    }
}

void DbfFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    if (!dbfStepAllowed(DbfStep::Write, m_path))
        fail(DbfError::Kind::Io, QStringLiteral("запись в файл не удалась: ") + systemErrorText(ENOSPC));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd(), data, std::size_t(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that stores part of the bytes sets no error: the rest finds the disk full.
        if (written <= 0)
            fail(DbfError::Kind::Io, QStringLiteral("запись в файл не удалась: ")
                                         + systemErrorText(written < 0 ? errno : ENOSPC));
        data += written;
        offset += written;
        left -= written;
    }
}

void DbfFile::putEndMarker(qint64 offset)
{
    if (dbfStepAllowed(DbfStep::Write, m_path))
        (void)::pwrite(fd(), &DbfHeader::kEndOfData, 1, offset);
}

bool DbfFile::truncateTo(qint64 size)
{
    return dbfStepAllowed(DbfStep::Write, m_path) && ::ftruncate(fd(), size) == 0;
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

void DbfFile::writeCount(quint32 count, quint32 changes)
{
    const QDate date = updateDate();
    FixedPart fixed = m_fixed;
    fixed[1] = char(date.year() - 1900);
    fixed[2] = char(date.month());
    fixed[3] = char(date.day());
    qToLittleEndian<quint32>(count, fixed.data() + kCountAt);
    qToLittleEndian<quint32>(u32At(m_fixed, kChangesAt) + changes, fixed.data() + kChangesAt);
    // The engine keeps its tags in memory: a production index on disk goes stale with any
    // write, so other dBase programs are told not to trust it.
    fixed[28] = 0;
    writeAt(0, QByteArrayView(fixed.data(), fixed.size()));
    m_fixed = fixed;
    m_header.recordCount = count;
    m_header.lastUpdate = date;
    m_header.productionIndex = 0;
}

void DbfFile::countChange()
{
    if (m_lockDepth > 1) {
        ++m_uncountedChanges;
        return;
    }
    writeCount(recordCount());
}

void DbfFile::requireRow(quint32 recno)
{
    if (isDeleted(recno))
        fail(DbfError::Kind::RowGone, QStringLiteral("запись %1 уже удалена").arg(recno));
}

quint32 DbfFile::liveCount()
{
    return liveUpTo(recordCount());
}

quint32 DbfFile::liveUpTo(quint32 recno)
{
    if (!m_deleted)
        m_deleted = keptDeleted();
    if (!m_deleted) {
        std::vector<quint32> deleted;
        scan(1, recordCount(), [&](quint32 r, const char* record) {
            if (record[0] == '*')
                deleted.push_back(r);
        });
        m_deleted = std::move(deleted);
    }
    const auto gone = std::upper_bound(m_deleted->begin(), m_deleted->end(), recno) - m_deleted->begin();
    return qMin(recno, recordCount()) - quint32(gone);
}

void DbfFile::requireNoBulk() const
{
    if (m_bulk)
        fail(DbfError::Kind::Misuse, QStringLiteral("таблица пополняется пакетом записей, другие добавления ждут его конца"));
}

quint32 DbfFile::append(const char* rec)
{
    const WriteLock lock(*this);
    requireNoBulk();
    restoreKeptBeforeWriting();
    const quint32 recno = recordCount() + 1;
    noteChanged(recno, recno);
    if (m_lockDepth > 1)
        hold(recno, rec);
    else
        appendNow(recno, rec);
    touched(recno, QByteArrayView(rec, m_header.recordLength));
    if (m_deleted && rec[0] == '*')
        m_deleted->push_back(recno);
    for (const auto& tag : m_tags)
        if (tag->isBuilt() && rec[0] != '*')
            tag->insert(recno, rec);
    writeHeldWhenLarge();
    return recno;
}

void DbfFile::appendNow(quint32 recno, const char* rec)
{
    const qint64 at = m_header.recordOffset(recno);
    QByteArray bytes(rec, m_header.recordLength);
    bytes.append(DbfHeader::kEndOfData);
    try {
        writeAt(at, bytes);
    } catch (const DbfError&) {
        // What part of the record went in is cut off again, the end marker put back.
        if (truncateTo(at + 1))
            putEndMarker(at);
        throw;
    }
    writeCount(recno);
}

void DbfFile::hold(quint32 recno, const char* rec)
{
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    if (m_heldFirst == 0) {
        m_heldFirst = recno;
        // As many as are held before they are written, without moving them as they come.
        m_heldRecords.reserve(kScanBytes + m_header.recordLength);
    }
    m_heldRecords.insert(m_heldRecords.end(), rec, rec + m_header.recordLength);
    m_header.recordCount = recno;
}

void DbfFile::writeHeld()
{
    if (m_heldFirst == 0) {
        try {
            writeHeldEdits();
        } catch (const DbfError&) {
            forgetHeld();
            throw;
        }
        if (m_uncountedChanges > 0)
            writeCount(recordCount(), std::exchange(m_uncountedChanges, 0));
        return;
    }
    const quint32 first = m_heldFirst;
    const qint64 at = m_header.recordOffset(first);
    // As a bulk append commits: the records behind the end marker, which stays on the first
    // flag, then that flag, then the count; only then the end marker after them. The changed
    // rows go between, so that a disk too full for the new rows leaves the table as it was.
    try {
        writeAt(at + 1, QByteArrayView(m_heldRecords.data() + 1, qsizetype(m_heldRecords.size()) - 1));
        writeHeldEdits();
        writeAt(at, QByteArrayView(m_heldRecords.data(), 1));
        writeCount(recordCount(), m_uncountedChanges + (recordCount() - first + 1));
    } catch (const DbfError&) {
        putEndMarker(at);
        truncateTo(at + 1);
        forgetHeld();
        throw;
    }
    m_heldFirst = 0;
    m_heldRecords.clear();
    m_uncountedChanges = 0;
    putEndMarker(m_header.recordOffset(recordCount() + 1));
}

void DbfFile::writeHeldWhenLarge()
{
    if (m_heldRecords.size() >= kScanBytes || m_heldEdits.size() * m_header.recordLength >= kScanBytes)
        writeHeld();
}

void DbfFile::forgetHeld()
{
    const bool edited = !m_heldEdits.empty();
    m_heldEdits.clear();
    m_uncountedChanges = 0; // every change since the last count was held
    if (m_heldFirst != 0) {
        // Rebuilt below when rows changed: their keys here are not the disk's.
        for (quint32 recno = m_heldFirst; !edited && recno <= recordCount(); ++recno)
            for (const auto& tag : m_tags)
                if (tag->isBuilt())
                    tag->remove(recno);
        if (m_deleted)
            std::erase_if(*m_deleted, [&](quint32 recno) { return recno >= m_heldFirst; });
        m_header.recordCount = m_heldFirst - 1;
        m_heldFirst = 0;
        m_heldRecords.clear();
    }
    dropBlocks();
    ++m_generation;
    disagree();
    if (edited) {
        m_deleted.reset();
        rebuildTags();
    }
}

void DbfFile::writeInRecord(quint32 recno, QByteArrayView bytes)
{
    if (!isHeld(recno) && m_lockDepth <= 1) {
        writeAt(m_header.recordOffset(recno), bytes);
        return;
    }
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    if (isHeld(recno))
        std::copy(bytes.begin(), bytes.end(), heldRecord(recno));
    else
        holdEdit(recno, bytes);
}

void DbfFile::holdEdit(quint32 recno, QByteArrayView bytes)
{
    auto held = m_heldEdits.find(recno);
    if (held == m_heldEdits.end()) {
        const char* now = record(recno);
        held = m_heldEdits.emplace(recno, std::vector<char>(now, now + m_header.recordLength)).first;
    }
    std::copy(bytes.begin(), bytes.end(), held->second.begin());
}

void DbfFile::writeHeldEdits()
{
    // Neighbouring rows go in one write.
    std::vector<char> run;
    while (!m_heldEdits.empty()) {
        const quint32 first = m_heldEdits.begin()->first;
        auto it = m_heldEdits.begin();
        run.clear();
        for (quint32 next = first; it != m_heldEdits.end() && it->first == next && run.size() < kScanBytes;
             ++it, ++next)
            run.insert(run.end(), it->second.begin(), it->second.end());
        writeAt(m_header.recordOffset(first), QByteArrayView(run.data(), qsizetype(run.size())));
        m_heldEdits.erase(m_heldEdits.begin(), it);
    }
}

void DbfFile::overlayHeldEdits(quint32 first, quint32 count, char* out) const
{
    const std::size_t length = m_header.recordLength;
    for (auto it = m_heldEdits.lower_bound(first); it != m_heldEdits.end() && it->first - first < count; ++it)
        std::memcpy(out + std::size_t(it->first - first) * length, it->second.data(), length);
}

void DbfFile::update(quint32 recno, const char* rec)
{
    const WriteLock lock(*this);
    requireRow(recno);
    restoreKeptBeforeWriting();
    noteChanged(recno, recno);
    writeInRecord(recno, QByteArrayView(rec, m_header.recordLength));
    countChange();
    touched(recno, QByteArrayView(rec, m_header.recordLength));
    for (const auto& tag : m_tags)
        if (tag->isBuilt())
            tag->update(recno, rec);
    writeHeldWhenLarge();
}

void DbfFile::markDeleted(quint32 recno)
{
    const WriteLock lock(*this);
    requireRow(recno);
    restoreKeptBeforeWriting();
    noteChanged(recno, recno);
    writeInRecord(recno, QByteArrayView("*", 1));
    countChange();
    touched(recno, QByteArrayView("*", 1));
    if (m_deleted)
        m_deleted->insert(std::lower_bound(m_deleted->begin(), m_deleted->end(), recno), recno);
    for (const auto& tag : m_tags)
        if (tag->isBuilt())
            tag->remove(recno);
    writeHeldWhenLarge();
}

void DbfFile::zap()
{
    requireNoBulk();
    writeHeld();
    // Cursors of this program share the emptied state; other programs must not hold it.
    const bool lockedOut = m_exclusive || lockOthersOut();
    if (!lockedOut)
        fail(DbfError::Kind::Locked, QStringLiteral("таблицу нельзя очистить: она используется другой программой"));
    const auto giveBack = qScopeGuard([&] {
        if (!m_exclusive)
            ::flock(fd(), LOCK_SH);
    });
    m_keptChanges.reset();
    writeCount(0);
    writeAt(m_header.headerLength, QByteArrayView(&DbfHeader::kEndOfData, 1));
    if (!truncateTo(m_header.headerLength + 1))
        fail(DbfError::Kind::Io, QStringLiteral("файл не укорачивается: ") + systemError());
    dropBlocks();
    ++m_generation;
    m_deleted.emplace();
    for (const auto& tag : m_tags)
        tag->clear();
    agree();
}

bool DbfFile::dropUncounted()
{
    requireNoBulk();
    writeHeld();
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    const qint64 end = m_header.recordOffset(recordCount() + 1);
    if (currentSize() <= end + 1)
        return false;
    disagree();
    writeAt(end, QByteArrayView(&DbfHeader::kEndOfData, 1));
    if (!truncateTo(end + 1))
        fail(DbfError::Kind::Io, QStringLiteral("файл не укорачивается: ") + systemError());
    return true;
}

void DbfFile::pack()
{
    requireNoBulk();
    writeHeld();
    if (!m_writable)
        fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    QByteArray header(m_header.headerLength, '\0');
    if (::pread(fd(), header.data(), header.size(), 0) != header.size())
        fail(DbfError::Kind::Io, QStringLiteral("заголовок не читается: ") + systemError());

    m_keptChanges.reset();
    const quint32 live = liveCount();
    const QDate date = today();
    header[1] = char(date.year() - 1900);
    header[2] = char(date.month());
    header[3] = char(date.day());
    qToLittleEndian<quint32>(live, header.data() + kCountAt);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(header.constData() + kChangesAt) + 1,
                             header.data() + kChangesAt);

    // The packed table is written beside the old one and takes its place only when whole.
    AtomicFile packed(m_path);
    bool written = packed.open() && packed.write(header);
    scan(1, recordCount(), [&](quint32, const char* r) {
        if (written && r[0] != '*')
            written = packed.write(QByteArrayView(r, m_header.recordLength));
    });
    if (!written || !packed.write(QByteArrayView(&DbfHeader::kEndOfData, 1)) || !packed.commit())
        fail(DbfError::Kind::Io, QStringLiteral("упаковка не удалась, таблица осталась прежней: ") + packed.errorString());

    ::flock(fd(), LOCK_UN);
    m_file.close();
    openFile(true);
    m_header.recordCount = live;
    m_header.lastUpdate = date;
    std::copy_n(header.constData(), m_fixed.size(), m_fixed.begin());
    dropBlocks();
    ++m_generation;
    m_deleted.emplace();
    rebuildTags();
    agree();
}

void DbfFile::reload(bool rowsChangedInPlace)
{
    m_keptChanges.reset();
    const bool locked = enterLock(F_RDLCK);
    const auto unlock = qScopeGuard([&] { leaveLock(locked); });
    const quint32 was = recordCount();
    const FixedPart before = m_fixed;
    followOthers(true);
    // followOthers rebuilt what the header told of; the rest may have changed in place.
    if (rowsChangedInPlace && m_fixed == before && recordCount() == was) {
        rebuildTags();
        agree();
    }
}

void DbfFile::followOthers(bool dropCache)
{
    writeHeld(); // the header on disk then counts every row this state holds
    FixedPart disk;
    if (::pread(fd(), disk.data(), disk.size(), 0) != ssize_t(disk.size()))
        fail(DbfError::Kind::Io, QStringLiteral("заголовок не читается: ") + systemError());
    if (dropCache) {
        dropBlocks();
        m_deleted.reset();
        ++m_generation;
    }
    if (disk == m_fixed)
        return;
    m_keptChanges.reset(); // another program wrote the table

    const quint32 was = recordCount();
    const quint32 count = u32At(disk, kCountAt);
    if (qFromLittleEndian<quint16>(disk.data() + 8) != m_header.headerLength
        || qFromLittleEndian<quint16>(disk.data() + 10) != m_header.recordLength)
        fail(DbfError::Kind::Damaged, QStringLiteral("файл повреждён: другая программа изменила заголовок таблицы"));
    if (count != was && m_header.headerLength + qint64(count) * m_header.recordLength > currentSize())
        fail(DbfError::Kind::Damaged, QStringLiteral("файл повреждён: заголовок называет %1 записей").arg(count));
    // Writers of the engine count every change: as many changes as new rows were appends
    // alone, which the tags take one by one. Anything else changed rows in place.
    const bool appendsOnly = count >= was && sameLayout(disk, m_fixed)
        && u32At(disk, kChangesAt) - u32At(m_fixed, kChangesAt) == count - was;

    m_fixed = disk;
    m_header.recordCount = count;
    m_header.lastUpdate = QDate(1900 + quint8(disk[1]), quint8(disk[2]), quint8(disk[3]));
    m_header.productionIndex = quint8(disk[28]);
    ++m_generation;
    if (appendsOnly) {
        std::vector<quint32> added;
        scan(was + 1, count, [&](quint32 recno, const char* r) {
            if (r[0] == '*') {
                if (m_deleted)
                    m_deleted->push_back(recno);
                return;
            }
            added.push_back(recno);
            for (const auto& tag : m_tags)
                if (tag->isBuilt())
                    tag->storeKey(recno, r);
        });
        for (const auto& tag : m_tags)
            if (tag->isBuilt())
                tag->insertStored(added);
        // Rows the other program changed in place since this state agreed would go unseen.
        disagree();
    } else {
        dropBlocks();
        m_deleted.reset();
        rebuildTags();
        agree();
    }
}

DbfDiskStamp DbfFile::diskStamp() const
{
    DbfDiskStamp stamp;
    stamp.fixedPart.resize(DbfHeader::kFixedSize);
    if (::pread(fd(), stamp.fixedPart.data(), stamp.fixedPart.size(), 0) != stamp.fixedPart.size())
        stamp.fixedPart.clear();
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) == 0)
        takeFileState(info, stamp);
    return stamp;
}

std::optional<DbfDiskStamp> DbfFile::heldStamp() const
{
    struct stat info {};
    if (::fstat(fd(), &info) != 0)
        return std::nullopt;
    DbfDiskStamp stamp;
    stamp.fixedPart = QByteArray(m_fixed.data(), qsizetype(m_fixed.size()));
    takeFileState(info, stamp);
    return stamp;
}

void DbfFile::agree() noexcept
{
    try {
        m_agreed = heldStamp();
    } catch (...) {
        disagree();
    }
}

void DbfFile::disagree() noexcept
{
    m_agreed.reset();
    m_keptChanges.reset();
}

void DbfFile::noteChanged(quint32 first, quint32 last)
{
    if (!m_keptChanges)
        return;
    // More than a journal holds is written whole at closing: no need to count them on.
    std::vector<quint32>& records = m_keptChanges->records;
    const std::size_t most = DbfKeptTags::kMostJournalled;
    const std::size_t adding = std::size_t(last - first) + 1;
    if (records.size() + adding > 2 * most)
        sortUnique(records);
    if (adding > most || records.size() + adding > 2 * most) {
        m_keptChanges.reset();
        return;
    }
    for (quint32 recno = first; recno <= last; ++recno)
        records.push_back(recno);
}

bool DbfFile::keepChanges(const QByteArray& stamp) noexcept
{
    try {
        if (!m_keptChanges)
            return false;
        const DbfKeptTags& kept = *m_keptChanges->kept;
        if (!std::all_of(m_tags.begin(), m_tags.end(), [&](const auto& tag) { return !tag->isBuilt() || kept.holds(*tag); }))
            return false;
        std::vector<quint32>& changed = m_keptChanges->records;
        sortUnique(changed);
        return DbfKeptTags::writeJournal(m_path, kept, stamp, recordCount(), changed);
    } catch (...) {
        return false;
    }
}

void DbfFile::checkAgreed()
{
    if (m_agreed && heldStamp() != m_agreed)
        disagree();
}

void DbfFile::takeBackBuilt()
{
    if (!m_agreed)
        return;
    std::optional<DbfBuiltState> kept = DbfTagKeep::instance().takeBack(m_path, *m_agreed, m_page);
    if (!kept)
        return;
    if (kept->onDisk)
        m_keptFor = m_agreed;
    // A tag defined otherwise since is built anew.
    for (auto& tag : m_tags) {
        const auto same = std::find_if(kept->tags.begin(), kept->tags.end(), [&](const auto& k) {
            return k->name() == tag->name() && k->expression().text() == tag->expression().text();
        });
        if (same != kept->tags.end())
            tag = *same;
    }
    m_deleted = std::move(kept->deleted);
}

void DbfFile::keepBuilt() noexcept
{
    if (!m_agreed)
        return;
    try {
        DbfBuiltState state;
        std::size_t builtBytes = 0;
        for (const auto& tag : m_tags) {
            if (tag->isBuilt() && tag.use_count() == 1) // no one else goes on using it
                state.tags.push_back(tag);
            builtBytes += tag->isBuilt() ? tag->memoryBytes() : 0;
        }
        if (state.tags.empty() && !m_deleted && builtBytes == 0)
            return;
        // Taken before the check below, so that it tells the file that the check finds.
        const QByteArray stamp = keptStamp();
        const DbfDiskStamp now = diskStamp();
        if (now != *m_agreed || !settleWhenWorth(now, builtBytes))
            return;
        state.onDisk = m_keptFor == now;
        if (!state.onDisk && builtBytes >= DbfKeptTags::worthKeeping() && !stamp.isEmpty())
            state.onDisk = keepChanges(stamp) || DbfKeptTags::write(m_path, stamp, recordCount(), m_tags, m_deleted);
        state.deleted = std::move(m_deleted);
        if (!state.tags.empty() || state.deleted)
            DbfTagKeep::instance().keep(m_path, now, m_page, std::move(state));
    } catch (...) {
        // Not kept: the next opening builds them.
    }
}

QByteArray DbfFile::keptStamp() const
{
    struct stat info {};
    QByteArray header(m_header.headerLength, '\0');
    if (::fstat(fd(), &info) != 0 || ::pread(fd(), header.data(), header.size(), 0) != header.size())
        return {};
    const quint32 count = qFromLittleEndian<quint32>(header.constData() + kCountAt);
    QByteArray last(count > 0 ? m_header.recordLength : 0, '\0');
    if (::pread(fd(), last.data(), last.size(), m_header.recordOffset(count)) != last.size())
        return {};
    DbfDiskStamp times;
    takeFileState(info, times);
    QByteArray stamp;
    const auto add = [&](auto value) { stamp.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    add(quint8(m_page));
    add(quint8(m_rawText));
    add(times.size);
    add(times.modifiedNs);
    add(times.changedNs);
    add(times.inode);
    add(quint64(info.st_dev));
    add(quint32(header.size()));
    stamp.append(header);
    stamp.append(last);
    return stamp;
}

bool DbfFile::readsAsOnDisk() const
{
    return m_agreed && !m_bulk && m_heldFirst == 0 && m_heldEdits.empty() && m_uncountedChanges == 0;
}

const DbfKeptTags* DbfFile::keptNow()
{
    // Only the file as any run would read it: nothing held here, nothing changed since this
    // state last agreed with it.
    if (!readsAsOnDisk())
        return nullptr;
    const QByteArray stamp = keptStamp();
    if (stamp.isEmpty() || diskStamp() != *m_agreed)
        return nullptr;
    if (!m_kept || m_kept->stamp() != stamp) {
        const auto recordsOf = [this](const std::vector<quint32>& recnos) { return readRecordsOf(recnos); };
        m_kept = std::make_shared<const DbfKeptTags>(DbfKeptTags::open(m_path, stamp, recordsOf));
    }
    return m_kept->isEmpty() ? nullptr : m_kept.get();
}

bool DbfFile::restoreKept(DbfTag& tag)
{
    try {
        const bool othersKept = m_keptFor == m_agreed
            || std::none_of(m_tags.begin(), m_tags.end(), [](const auto& t) { return t->isBuilt(); });
        const DbfKeptTags* kept = keptNow();
        if (!kept || !kept->restore(tag, recordCount()))
            return false;
        if (!m_deleted)
            m_deleted = kept->deleted();
        if (othersKept)
            m_keptFor = m_agreed;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::optional<std::vector<quint32>> DbfFile::keptDeleted() noexcept
{
    try {
        const DbfKeptTags* kept = keptNow();
        if (kept && kept->recordCount() == recordCount())
            return kept->deleted();
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

void DbfFile::restoreKeptBeforeWriting()
{
    if (m_keptRestoredForWriting)
        return;
    m_keptRestoredForWriting = true;
    if (!keptNow())
        return;
    m_keptChanges = KeptChanges{m_kept, m_kept->changed()};
    for (const auto& tag : m_tags)
        if (!tag->isBuilt())
            restoreKept(*tag);
}

bool DbfFile::lockOthersOut()
{
    if (::flock(fd(), LOCK_EX | LOCK_NB) != 0) {
        // A refused upgrade may have dropped the shared lock: take it again.
        ::flock(fd(), LOCK_SH | LOCK_NB);
        return false;
    }
    // No other program writes from now on: what they wrote until now is taken in first.
    try {
        followOthers();
    } catch (const DbfError&) {
        ::flock(fd(), LOCK_SH); // never refused to the holder of an exclusive lock
        throw;
    }
    return true;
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

bool DbfFile::enterLock(short type)
{
    // Holding the file exclusively, the program is its only writer.
    const bool take = m_lockDepth == 0 && !m_exclusive;
    if (take && setLock(fd(), type) != 0) {
        if (type == F_WRLCK && !m_writable) // no system takes a write lock on a file opened to read
            fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
        if (type == F_WRLCK)
            fail(DbfError::Kind::Locked, QStringLiteral("таблица не блокируется для записи: ") + systemError());
        ++m_lockDepth;
        return false;
    }
    ++m_lockDepth;
    return take;
}

void DbfFile::leaveLock(bool taken)
{
    --m_lockDepth;
    if (taken)
        setLock(fd(), F_UNLCK);
}

DbfFile::WriteLock::WriteLock(DbfFile& file)
    : m_file(file),
      m_outer(file.m_lockDepth == 0),
      m_exceptions(std::uncaught_exceptions()),
      m_taken(file.enterLock(F_WRLCK))
{
    if (m_taken) {
        try {
            file.followOthers();
        } catch (...) {
            file.disagree();
            file.leaveLock(true);
            throw;
        }
    }
    if (m_outer)
        file.checkAgreed();
}

void DbfFile::WriteLock::flush()
{
    if (!m_outer)
        return;
    try {
        m_file.writeHeld();
    } catch (const DbfError&) {
        m_file.disagree();
        throw;
    }
}

void DbfFile::WriteLock::drop()
{
    if (m_outer && (m_file.m_heldFirst != 0 || !m_file.m_heldEdits.empty() || m_file.m_uncountedChanges > 0))
        m_file.forgetHeld();
}

bool DbfFile::WriteLock::nearlyFull() const
{
    const std::size_t edited = m_file.m_heldEdits.size() * m_file.m_header.recordLength;
    return std::max(m_file.m_heldRecords.size(), edited) >= kScanBytes / 2;
}

DbfFile::WriteLock::~WriteLock()
{
    if (m_outer) {
        try {
            m_file.writeHeld();
        } catch (const DbfError&) {
            m_file.disagree(); // other programs still see the file's new time
        }
    }
    // Still under the lock, the file changed only by the writes made under it.
    if (m_outer && std::uncaught_exceptions() > m_exceptions)
        m_file.disagree();
    else if (m_outer && m_file.m_agreed)
        m_file.agree();
    m_file.leaveLock(m_taken);
}

// ---- bulk append ---------------------------------------------------------------------

DbfFile::BulkAppend::BulkAppend(DbfFile& file)
    : m_file(file), m_lock(file), m_first(file.recordCount() + 1)
{
    file.requireNoBulk();
    if (!file.m_writable)
        file.fail(DbfError::Kind::Io, QStringLiteral("файл открыт только для чтения"));
    file.writeHeld(); // the batch goes after them on disk
    m_first = file.recordCount() + 1;
    file.restoreKeptBeforeWriting();
    for (const auto& tag : file.m_tags)
        if (tag->isBuilt())
            m_keyed.push_back(tag);
    file.m_bulk = this;
}

DbfFile::BulkAppend::~BulkAppend()
{
    m_file.m_bulk = nullptr;
    // Nothing of the batch was counted: what it wrote goes again, the end marker stays.
    if (!m_done && m_written) {
        const qint64 end = m_file.m_header.recordOffset(m_first);
        m_file.putEndMarker(end);
        m_file.truncateTo(end + 1);
    }
}

void DbfFile::BulkAppend::add(const char* record)
{
    if (m_done)
        m_file.fail(DbfError::Kind::Misuse, QStringLiteral("пакет записей уже записан"));
    if (quint64(m_first) + m_added > std::numeric_limits<quint32>::max())
        m_file.fail(DbfError::Kind::Misuse, QStringLiteral("в таблице не может быть больше записей"));
    const quint32 recno = m_first + m_added;
    if (m_added == 0)
        m_firstFlag = record[0];
    m_buffer.insert(m_buffer.end(), record, record + m_file.m_header.recordLength);
    ++m_added;
    if (record[0] == '*')
        m_deleted.push_back(recno);
    else
        for (const auto& tag : m_keyed)
            tag->storeKey(recno, record);
    if (m_buffer.size() >= kScanBytes)
        flush();
}

void DbfFile::BulkAppend::flush()
{
    qint64 at = m_file.m_header.recordOffset(m_first + m_flushed);
    QByteArray bytes(m_buffer.data(), qsizetype(m_buffer.size()));
    // The first byte of the batch lies on the table's end marker, which stays until the count.
    if (m_flushed == 0 && !m_buffer.empty()) {
        bytes.remove(0, 1);
        ++at;
    }
    m_written = true;
    m_file.writeAt(at, bytes);
    m_flushed += quint32(m_buffer.size() / m_file.m_header.recordLength);
    m_buffer.clear();
}

quint32 DbfFile::BulkAppend::commit()
{
    if (m_done)
        m_file.fail(DbfError::Kind::Misuse, QStringLiteral("пакет записей уже записан"));
    if (m_added == 0) {
        m_done = true;
        return m_first;
    }
    flush();
    m_file.writeAt(m_file.m_header.recordOffset(m_first), QByteArrayView(&m_firstFlag, 1));
    const quint32 last = m_first + m_added - 1;
    m_file.noteChanged(m_first, last);
    m_file.writeCount(last, m_added);
    m_done = true;
    // Only after the count: rows followed by the end marker but not counted are a header
    // that lost count of them, never a batch cut short here.
    m_file.putEndMarker(m_file.m_header.recordOffset(last + 1));

    ++m_file.m_generation;
    if (m_file.m_deleted)
        m_file.m_deleted->insert(m_file.m_deleted->end(), m_deleted.begin(), m_deleted.end());
    std::vector<quint32> live;
    live.reserve(m_added - m_deleted.size());
    auto gone = m_deleted.begin();
    for (quint32 recno = m_first; recno <= last; ++recno) {
        if (gone != m_deleted.end() && *gone == recno)
            ++gone;
        else
            live.push_back(recno);
    }
    for (const auto& tag : m_file.m_tags) {
        if (!tag->isBuilt())
            continue;
        if (std::find(m_keyed.begin(), m_keyed.end(), tag) != m_keyed.end())
            tag->insertStored(live);
        else
            m_file.build(*tag); // built while the batch was under way, without its rows
    }
    return m_first;
}

std::shared_ptr<DbfTag> DbfFile::tag(const QString& name)
{
    for (const auto& t : m_tags) {
        if (t->name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!t->isBuilt() && !restoreKept(*t))
            build(*t);
        return t;
    }
    return nullptr;
}

std::shared_ptr<DbfTag> DbfFile::addTag(const QString& name, const QString& expression)
{
    auto fresh = std::make_shared<DbfTag>(
        name, DbfKeyExpression::compile(expression, m_header.fields, m_page == Codepage::Cp866, m_path));
    build(*fresh);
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

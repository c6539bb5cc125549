/*
 * Keeps built tags of a table in a file beside it, so that opening the table can load keys and
 * order instead of building them again. The file is a preamble, a checksummed directory, then for
 * each tag its keys followed by its order. A stamp given by the caller ties it to one state of the
 * table; a small journal can carry it forward to a later state by naming the records changed
 * since. open checks the stamp and takes the journal if needed, after which restore fills one tag
 * at a time from the file and replays the changed records. Whatever does not check yields an empty
 * result or false.
 */
#include "platform/dbf/DbfKeptTags.h"

#include "platform/dbf/DbfParallel.h"
#include "platform/files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr char kMagic[8] = {'V', 'O', 'R', 'N', 'T', 'A', 'G', 'S'};
constexpr char kJournalMagic[8] = {'V', 'O', 'R', 'N', 'T', 'A', 'G', 'J'};
// Bumped whenever the keys an expression builds, or this layout, change: a file of another
// version is built again.
constexpr quint32 kVersion = 1;
// Written in the byte order of the machine; a file of another order reads it otherwise.
constexpr quint32 kByteOrder = 0x01020304;
// Serves both as the buffer size when write copies old tags and as the part size given to partsFor
// when reading.
constexpr std::size_t kCopyBytes = std::size_t(1) << 20;
// Far above any key an expression of a dBase table builds.
constexpr quint32 kMostKeyBytes = 0xFFFF;

// Zero means not set: worthKeeping then answers with kWorthKeepingBytes.
std::size_t s_worthKeeping = 0;

// A checksum of kept bytes, some gigabytes a second: a kept file is read at every opening.
// Bytes are taken 32 at a time into four lanes, the last ones one by one.
quint64 checksumOf(const char* data, std::size_t size)
{
    constexpr quint64 k1 = 0x9E3779B185EBCA87ULL;
    constexpr quint64 k2 = 0xC2B2AE3D27D4EB4FULL;
    quint64 lanes[4] = {k1 + k2, k2, 0, quint64(0) - k1};
    std::size_t at = 0;
    // For 40 bytes this loop runs once over the first 32, and the last 8 go through the byte loop
    // below. memcpy lets data start at any address. Words are taken in the machine's byte order,
    // which the preamble records.
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            quint64 word = 0;
            std::memcpy(&word, data + at + 8 * lane, 8);
            lanes[lane] = std::rotl(lanes[lane] + word * k2, 31) * k1;
        }
    }
    // Starting from the size makes the length itself part of the sum.
    quint64 sum = size;
    for (const quint64 lane : lanes)
        sum = std::rotl(sum ^ (lane * k2), 27) * k1 + k2;
    for (; at < size; ++at)
        sum = std::rotl(sum ^ (quint64(quint8(data[at])) * k1), 11) * k2;
    sum ^= sum >> 33;
    sum *= k2;
    sum ^= sum >> 29;
    return sum;
}

// Reads the directory's fields, each within what is left: a garbled count never asks for more.
class Fields
{
public:
    explicit Fields(QByteArrayView bytes) : m_bytes(bytes) {}

    // A failure sticks: every later read fails too and gives zero or nothing. Callers may
    // therefore read a run of fields and ask once at the end.
    bool ok() const { return m_ok; }
    template <class T>
    T number()
    {
        T value {};
        if (take(sizeof(T)))
            std::memcpy(&value, m_bytes.data() + m_at - sizeof(T), sizeof(T));
        return value;
    }
    QByteArrayView bytes()
    {
        const auto size = number<quint32>();
        // The view points into the bytes given to the constructor and is good only as long as they
        // live.
        return take(size) ? m_bytes.sliced(qsizetype(m_at - size), qsizetype(size)) : QByteArrayView();
    }
    QString text() { return QString::fromUtf8(bytes()); }
    std::vector<quint32> numbers()
    {
        const auto count = number<quint32>();
        std::vector<quint32> values;
        // take comes before resize, so a count larger than the remaining bytes allocates nothing.
        if (take(std::size_t(count) * sizeof(quint32))) {
            values.resize(count);
            std::memcpy(values.data(), m_bytes.data() + m_at - values.size() * sizeof(quint32), values.size() * sizeof(quint32));
        }
        return values;
    }
    // Callers ask this besides ok, to refuse a head with bytes left over.
    bool atEnd() const { return m_at == std::size_t(m_bytes.size()); }

private:
    bool take(std::size_t size)
    {
        // Compared by subtraction because m_at never passes the size, while m_at + size could wrap
        // round for a huge size.
        m_ok = m_ok && size <= std::size_t(m_bytes.size()) - m_at;
        if (m_ok)
            m_at += size;
        return m_ok;
    }

    QByteArrayView m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The counterpart of Fields: it writes no types or names, so fields must be written in exactly the
// order and widths in which they are read back.
class Writer
{
public:
    template <class T>
    void number(T value) { m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(T)); }
    void bytes(QByteArrayView bytes)
    {
        number(quint32(bytes.size()));
        m_bytes.append(bytes);
    }
    void numbers(const std::vector<quint32>& values)
    {
        number(quint32(values.size()));
        m_bytes.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(quint32)));
    }
    QByteArray& result() { return m_bytes; }
    // The bytes so far with their checksum after them.
    QByteArray& checked()
    {
        // Appends to the buffer itself, so call it once and last: a second call would add another
        // checksum over the first.
        number(checksumOf(m_bytes.constData(), std::size_t(m_bytes.size())));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
};

// 8 bytes of magic and three numbers of 4: 20 bytes.
constexpr std::size_t kPreambleBytes = sizeof(kMagic) + 3 * sizeof(quint32);

// What opens a file of the program's own: its magic, the byte order, the version and the
// length of the head that follows.
QByteArray preambleFor(const char (&magic)[8], qsizetype headBytes)
{
    Writer preamble;
    preamble.result().append(magic, sizeof(magic));
    preamble.number(kByteOrder);
    preamble.number(kVersion);
    // headBytes includes the trailing checksum, as readHead expects.
    preamble.number(quint32(headBytes));
    return preamble.result();
}

std::size_t keysBytes(quint32 recordCount, quint32 keyLength)
{
    // Room for one key more than there are records: 1000 records with keys of 10 bytes take 10010.
    // Widened before the addition, so the largest quint32 count does not wrap to 0.
    return (std::size_t(recordCount) + 1) * keyLength;
}

// Deleted records as a table counts them: ascending, each one of its records.
bool countsRecords(const std::vector<quint32>& recnos, quint32 recordCount)
{
    for (std::size_t i = 0; i < recnos.size(); ++i) {
        // The comparison is strict, so a number given twice is refused as well. The set operations
        // in takeJournal rely on this order.
        if (recnos[i] < 1 || recnos[i] > recordCount || (i > 0 && recnos[i - 1] >= recnos[i]))
            return false;
    }
    return true;
}

} // namespace

// A file opened to read, closed with the object.
class DbfKeptTags::File
{
public:
    // A file that cannot be opened is no error here: the descriptor stays negative, size answers
    // -1 and read false, and readHead turns that into an empty head.
    explicit File(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    qint64 size() const
    {
        struct stat info {};
        return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
    }
    bool read(char* out, std::size_t bytes, quint64 offset) const
    {
        if (m_fd < 0)
            return false;
        while (bytes > 0) {
            // pread takes its own offset and leaves the descriptor's position alone, which is what
            // lets readInParts call this from several threads at once.
            const ssize_t got = ::pread(m_fd, out, bytes, off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            // Zero is the end of the file: fewer bytes than asked for count as failure, while a
            // short read before it just goes round again.
            if (got <= 0)
                return false;
            out += got;
            offset += quint64(got);
            bytes -= std::size_t(got);
        }
        return true;
    }

    // The same, parts of a megabyte or more read on several threads: most of the bytes of a
    // large tag go straight into memory touched for the first time.
    bool readInParts(char* out, std::size_t bytes, quint64 offset) const
    {
        const std::size_t parts = dbfparallel::partsFor(bytes, kCopyBytes);
        // Shared by the threads and only ever set to false, so the order in which parts finish
        // does not matter.
        std::atomic<bool> whole = true;
        dbfparallel::inParallel(parts, [&](std::size_t part) {
            const std::size_t from = dbfparallel::partStart(bytes, part, parts);
            const std::size_t to = dbfparallel::partStart(bytes, part + 1, parts);
            if (!read(out + from, to - from, offset + from))
                whole = false;
        });
        return whole;
    }

    // The head after the preamble, its checksum taken off; empty when anything does not check.
    QByteArray readHead(const char (&magic)[8]) const
    {
        const qint64 size = this->size();
        QByteArray preamble(qsizetype(kPreambleBytes), '\0');
        if (size < qint64(kPreambleBytes) || !read(preamble.data(), kPreambleBytes, 0)
            || std::memcmp(preamble.constData(), magic, sizeof(magic)) != 0)
            return {};
        Fields head(QByteArrayView(preamble).sliced(sizeof(magic)));
        const auto order = head.number<quint32>();
        const auto version = head.number<quint32>();
        const auto length = head.number<quint32>();
        // The length is checked against the file before anything of that size is allocated, and
        // must at least hold the checksum, or the subtractions below would wrap.
        if (order != kByteOrder || version != kVersion || length < sizeof(quint64) || length > size - qint64(kPreambleBytes))
            return {};
        QByteArray bytes(qsizetype(length), '\0');
        if (!read(bytes.data(), length, kPreambleBytes))
            return {};
        quint64 sum = 0;
        std::memcpy(&sum, bytes.constData() + length - sizeof(quint64), sizeof(quint64));
        if (checksumOf(bytes.constData(), length - sizeof(quint64)) != sum)
            return {};
        bytes.chop(sizeof(quint64));
        return bytes;
    }

private:
    int m_fd;
};

namespace {

QString besideTable(const QString& tablePath, const QString& suffix)
{
    // Only the last suffix is replaced: "stock.2.dbf" gives "stock.2.tags".
    const QFileInfo table(tablePath);
    return table.dir().filePath(table.completeBaseName() + suffix);
}

} // namespace

QString DbfKeptTags::pathFor(const QString& tablePath)
{
    return besideTable(tablePath, QStringLiteral(".tags"));
}

QString DbfKeptTags::journalPathFor(const QString& tablePath)
{
    return besideTable(tablePath, QStringLiteral(".tagj"));
}

void DbfKeptTags::setWorthKeeping(std::size_t bytes)
{
    s_worthKeeping = bytes;
}

std::size_t DbfKeptTags::worthKeeping()
{
    return s_worthKeeping > 0 ? s_worthKeeping : kWorthKeepingBytes;
}

// All four must match; a tag whose expression text was changed under the same name finds no entry.
bool DbfKeptTags::Entry::defines(const DbfTag& tag) const
{
    return name == tag.name() && expression == tag.expression().text() && keyLength == quint32(tag.keyLength())
        && numeric == tag.expression().isNumeric();
}

DbfKeptTags DbfKeptTags::open(const QString& tablePath, const QByteArray& stamp, const ReadRecords& readRecords)
{
    DbfKeptTags kept = openKept(tablePath);
    if (kept.isEmpty())
        return {};
    // The file was written for exactly this state of the table, so no journal is looked at.
    if (kept.m_keptStamp == stamp) {
        kept.m_stamp = stamp;
        kept.m_recordCount = kept.m_keptCount;
        return kept;
    }
    return kept.takeJournal(tablePath, stamp, readRecords) ? kept : DbfKeptTags();
}

DbfKeptTags DbfKeptTags::openKept(const QString& tablePath)
{
    DbfKeptTags kept;
    // The file stays open with the object: only the directory is read now, and restoreKept fetches
    // keys and orders later through the same descriptor.
    kept.m_file = std::make_shared<const File>(pathFor(tablePath));
    const qint64 size = kept.m_file->size();
    const QByteArray directory = kept.m_file->readHead(kMagic);
    if (directory.isEmpty())
        return {};
    Fields fields(directory);
    kept.m_keptStamp = fields.bytes().toByteArray();
    kept.m_keptCount = fields.number<quint32>();
    // A flag tells "no list was kept" from "no record is deleted": the list follows only when it
    // is not zero, and m_deleted stays unset otherwise.
    if (fields.number<quint32>() != 0) {
        kept.m_deleted = fields.numbers();
        if (!countsRecords(*kept.m_deleted, kept.m_keptCount))
            return {};
    }
    const auto count = fields.number<quint32>();
    // Testing ok here ends the loop at the first failed read, however large a garbled count is.
    for (quint32 i = 0; fields.ok() && i < count; ++i) {
        Entry entry;
        entry.name = fields.text();
        entry.expression = fields.text();
        entry.keyLength = fields.number<quint32>();
        entry.numeric = fields.number<quint32>() != 0;
        entry.orderSize = fields.number<quint32>();
        entry.offset = fields.number<quint64>();
        entry.keysSum = fields.number<quint64>();
        entry.orderSum = fields.number<quint64>();
        const quint64 bytes = keysBytes(kept.m_keptCount, entry.keyLength) + quint64(entry.orderSize) * sizeof(quint32);
        // The offset is compared before it is subtracted from the size; the other way round the
        // unsigned difference could wrap and let a part beyond the end through.
        if (entry.keyLength == 0 || entry.keyLength > kMostKeyBytes || entry.orderSize > kept.m_keptCount
            || entry.offset > quint64(size) || bytes > quint64(size) - entry.offset)
            return {};
        kept.m_entries.push_back(std::move(entry));
    }
    if (!fields.ok() || !fields.atEnd() || kept.m_keptStamp.isEmpty())
        return {};
    return kept;
}

bool DbfKeptTags::takeJournal(const QString& tablePath, const QByteArray& stamp, const ReadRecords& readRecords)
{
    const QByteArray head = File(journalPathFor(tablePath)).readHead(kJournalMagic);
    if (head.isEmpty())
        return false;
    Fields fields(head);
    // The journal leads from one stamp to another: the first must be that of the kept file, the
    // second that of the table now. They are read in this order, as writeJournal puts them.
    if (fields.bytes() != QByteArrayView(m_keptStamp) || fields.bytes() != QByteArrayView(stamp))
        return false;
    const auto recordCount = fields.number<quint32>();
    std::vector<quint32> changed = fields.numbers();
    // Ascending, each a record of the table, every appended one among them.
    const auto appended = changed.end() - std::upper_bound(changed.begin(), changed.end(), m_keptCount);
    // With 100 kept records and 103 now, changed may be 7, 101, 102, 103: three numbers above 100
    // for three appended records. If 102 were absent, its key would be known from nowhere. A table
    // that has become shorter is refused.
    if (!fields.ok() || !fields.atEnd() || recordCount < m_keptCount || changed.size() > kMostJournalled
        || !countsRecords(changed, recordCount) || quint32(appended) != recordCount - m_keptCount)
        return false;
    QByteArray records = changed.empty() ? QByteArray() : readRecords(changed);
    // The record length is not passed in but follows from the answer, which must hold the changed
    // records one after another: 150 bytes for 3 records make 50 each, while 149 do not divide and
    // are refused.
    const std::size_t length = changed.empty() ? 0 : std::size_t(records.size()) / changed.size();
    if (length * changed.size() != std::size_t(records.size()) || (!changed.empty() && length == 0))
        return false;
    if (m_deleted) {
        // The deleted records of the kept table but the changed ones, then the changed ones
        // deleted now.
        std::vector<quint32> kept;
        // With 3, 7, 9 deleted before, 7 and 12 changed, and only 12 deleted now, kept is 3, 9,
        // now is 12 and the merged list 3, 9, 12: record 7 has been recalled. Both lists are
        // ascending, so the result is too.
        std::set_difference(m_deleted->begin(), m_deleted->end(), changed.begin(), changed.end(), std::back_inserter(kept));
        std::vector<quint32> now;
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (records[qsizetype(i * length)] == '*')
                now.push_back(changed[i]);
        m_deleted->clear();
        std::merge(kept.begin(), kept.end(), now.begin(), now.end(), std::back_inserter(*m_deleted));
    }
    // The kept stamp and count stay as they were, because they still describe the file that
    // restoreKept reads.
    m_stamp = stamp;
    m_recordCount = recordCount;
    m_changed = std::move(changed);
    m_changedRecords = std::move(records);
    return true;
}

const DbfKeptTags::Entry* DbfKeptTags::entryFor(const DbfTag& tag) const
{
    for (const Entry& entry : m_entries)
        if (entry.defines(tag))
            return &entry;
    return nullptr;
}

// First loads the tag as the file has it, for the kept record count, then applies the journalled
// records one by one. The tag reaches the current state only after the whole loop; without a
// journal the loop has nothing to do.
bool DbfKeptTags::restore(DbfTag& tag, quint32 recordCount) const
{
    const Entry* entry = entryFor(tag);
    if (!entry || recordCount != m_recordCount)
        return false;
    if (!restoreKept(tag, *entry))
        return false;
    const std::size_t length = m_changed.empty() ? 0 : std::size_t(m_changedRecords.size()) / m_changed.size();
    for (std::size_t i = 0; i < m_changed.size(); ++i) {
        const char* record = m_changedRecords.constData() + i * length;
        // The first byte of a record is its deletion flag; a deleted record leaves the tag.
        if (record[0] == '*')
            tag.remove(m_changed[i]);
        else
            tag.update(m_changed[i], record);
    }
    return true;
}

bool DbfKeptTags::restoreKept(DbfTag& tag, const Entry& entry) const
{
    const std::size_t keys = keysBytes(m_keptCount, entry.keyLength);
    const std::size_t orderBytes = std::size_t(entry.orderSize) * sizeof(quint32);
    // The order lies directly after the keys. Its checksum is taken after reading, over the bytes
    // where they will stay, so nothing is copied twice.
    const auto readOrder = [&](quint32* out) {
        char* bytes = reinterpret_cast<char*>(out);
        return m_file->readInParts(bytes, orderBytes, entry.offset + keys) && checksumOf(bytes, orderBytes) == entry.orderSum;
    };
    return tag.restore(m_keptCount, entry.orderSize, readOrder, [&](char* out, std::size_t bytes) {
        // The size the tag asks for must equal what the file holds, or the read would run into the
        // order or stop short of it.
        return bytes == keys && m_file->readInParts(out, bytes, entry.offset) && checksumOf(out, bytes) == entry.keysSum;
    });
}

bool DbfKeptTags::write(const QString& tablePath, const QByteArray& stamp, quint32 recordCount,
                        const std::vector<std::shared_ptr<DbfTag>>& tags,
                        const std::optional<std::vector<quint32>>& deleted)
{
    // What goes in: each built tag from memory, each other one the old file holds for this
    // stamp copied from there.
    const DbfKeptTags old = openKept(tablePath);
    struct Part
    {
        Entry entry;
        const DbfTag* built = nullptr;
        const Entry* kept = nullptr;
        QByteArray keys;             // the keys padded to every record, when the tag's buffer is shorter
        std::vector<quint32, LargeBufferAllocator<quint32>> order;
    };
    std::vector<Part> parts;
    for (const auto& tag : tags) {
        Part part;
        part.entry = {tag->name(), tag->expression().text(), quint32(tag->keyLength()), tag->expression().isNumeric()};
        if (tag->isBuilt()) {
            part.built = tag.get();
            part.order.resize(tag->order().size()); // unfilled: copied whole below
            quint32* to = part.order.data();
            tag->order().forEachRun([&](const quint32* entries, std::size_t count) {
                to = std::copy_n(entries, count, to);
            });
            const std::size_t bytes = keysBytes(recordCount, part.entry.keyLength);
            const QByteArrayView keys = tag->keys();
            // The buffer may be shorter than the file's layout: with keys of 4 bytes and 10
            // records, 44 bytes are needed, and a buffer of 36 gets 8 blanks. Only then are the
            // keys copied; otherwise the tag's own memory is used.
            if (std::size_t(keys.size()) < bytes) {
                part.keys = keys.toByteArray();
                part.keys.resize(qsizetype(bytes), ' ');
            }
            const QByteArrayView whole = part.keys.isEmpty() ? keys.first(qsizetype(bytes)) : QByteArrayView(part.keys);
            // Sums are taken before anything is written, because the directory that holds them
            // comes ahead of the keys in the file.
            part.entry.keysSum = checksumOf(whole.data(), bytes);
            part.entry.orderSize = quint32(part.order.size());
            part.entry.orderSum = checksumOf(reinterpret_cast<const char*>(part.order.data()), part.order.size() * sizeof(quint32));
        } else if (const Entry* kept = old.entryFor(*tag); kept && old.m_keptStamp == stamp) {
            part.kept = kept;
            part.entry = *kept;
        } else {
            // Neither built nor on hand for this stamp, so the new file goes without this tag.
            continue;
        }
        parts.push_back(std::move(part));
    }
    if (parts.empty())
        return false;

    // Serializes parts as they are at the moment of the call: once with offsets not yet known, to
    // learn the length, and again when they are set. The field order must match openKept.
    const auto directory = [&] {
        Writer out;
        out.bytes(stamp);
        out.number(recordCount);
        out.number(quint32(deleted.has_value()));
        if (deleted)
            out.numbers(*deleted);
        out.number(quint32(parts.size()));
        for (const Part& part : parts) {
            const Entry& e = part.entry;
            out.bytes(e.name.toUtf8());
            out.bytes(e.expression.toUtf8());
            out.number(e.keyLength);
            out.number(quint32(e.numeric));
            out.number(e.orderSize);
            out.number(e.offset);
            out.number(e.keysSum);
            out.number(e.orderSum);
        }
        return out.checked();
    };
    quint64 offset = kPreambleBytes + quint64(directory().size()); // the offsets take as many bytes whatever they are
    // With a preamble of 20 bytes and a directory of 200 the first tag starts at 220; 100 records
    // with keys of 8 bytes and 100 order entries take 808 + 400 bytes, so the next starts at 1428.
    for (Part& part : parts) {
        part.entry.offset = offset;
        offset += keysBytes(recordCount, part.entry.keyLength) + quint64(part.entry.orderSize) * sizeof(quint32);
    }
    const QByteArray head = directory();

    AtomicFile file(pathFor(tablePath), AtomicFile::Durability::Cache);
    // written stays false after the first failure, which also skips the later reads and writes.
    bool written = file.open() && file.write(preambleFor(kMagic, head.size())) && file.write(head);
    std::vector<char> buffer;
    for (const Part& part : parts) {
        const std::size_t bytes = keysBytes(recordCount, part.entry.keyLength);
        if (part.built) {
            const QByteArrayView keys = part.keys.isEmpty() ? part.built->keys().first(qsizetype(bytes)) : QByteArrayView(part.keys);
            written = written && file.write(keys)
                && file.write(QByteArrayView(reinterpret_cast<const char*>(part.order.data()),
                                             qsizetype(part.order.size() * sizeof(quint32))));
            continue;
        }
        // Keys and order lie together in the old file as in the new one, so one run of bytes
        // covers both. Their checksums are copied with the entry and not compared here; damaged
        // bytes are noticed when restoreKept reads them.
        const quint64 total = bytes + quint64(part.entry.orderSize) * sizeof(quint32);
        for (quint64 done = 0; written && done < total;) {
            buffer.resize(std::size_t(qMin<quint64>(kCopyBytes, total - done)));
            written = old.m_file->read(buffer.data(), buffer.size(), part.kept->offset + done)
                && file.write(QByteArrayView(buffer.data(), qsizetype(buffer.size())));
            done += buffer.size();
        }
    }
    // On failure the journal is left alone, since it still belongs to the earlier kept file.
    if (!written || !file.commit())
        return false;
    QFile::remove(journalPathFor(tablePath)); // it names another kept file, and is never taken
    return true;
}

bool DbfKeptTags::writeJournal(const QString& tablePath, const DbfKeptTags& kept, const QByteArray& stamp,
                               quint32 recordCount, const std::vector<quint32>& changed)
{
    // The limit grows with the table up to kMostJournalled: 1000 kept records allow 1000 / 4 + 64
    // = 314 changes. False tells the caller that no journal was written.
    if (kept.isEmpty() || changed.size() > std::min(kMostJournalled, std::size_t(kept.m_keptCount) / 4 + 64))
        return false;
    Writer out;
    // Always the stamp of the kept file, even when kept was itself opened through a journal. As
    // takeJournal applies changed to the kept file alone, it must list every record changed since
    // that file was written, ascending and with all appended ones.
    out.bytes(kept.m_keptStamp);
    out.bytes(stamp);
    out.number(recordCount);
    out.numbers(changed);
    const QByteArray head = out.checked();
    AtomicFile file(journalPathFor(tablePath), AtomicFile::Durability::Cache);
    return file.open() && file.write(preambleFor(kJournalMagic, head.size())) && file.write(head) && file.commit();
}

} // namespace vorn

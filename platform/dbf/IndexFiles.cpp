#include "platform/dbf/IndexFiles.h"

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfValues.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/text/Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

constexpr quint32 kNone = 0xFFFFFFFF;

// ---- keys of the table ---------------------------------------------------------------

void sortEntries(IndexTagKeys& tag)
{
    if (tag.type == 'N')
        std::stable_sort(tag.entries.begin(), tag.entries.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.number < b.number; });
    else
        std::stable_sort(tag.entries.begin(), tag.entries.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; });
}

void put32(char* at, quint32 v) { qToLittleEndian<quint32>(v, at); }
void put16(char* at, quint16 v) { qToLittleEndian<quint16>(v, at); }
void putDate(char* at, const QDate& d)
{
    at[0] = char(d.year() - 1900);
    at[1] = char(d.month());
    at[2] = char(d.day());
}

void commit(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!writeFileAtomically(path, bytes, &error))
        throw DbfError(DbfError::Kind::Io, path, QStringLiteral("индексный файл не записывается: ") + error);
}

// ---- dBase IV multiple index ---------------------------------------------------------

constexpr int kPage = 512;
constexpr int kMdxBlock = 1024;
constexpr int kMdxHeaderPages = 4;
constexpr int kMdxTagTable = 544;
constexpr int kMdxTagEntry = 32;
constexpr int kMdxMaxTags = 47;
constexpr int kMdxMaxExpression = 220;
constexpr int kMdxMaxKey = 100;      // dBase IV's limit: other readers refuse longer keys
constexpr int kMdxNumericKey = 12;
constexpr char kMdxKeyFormat = 0x10; // as the common writers set it for every tag, computed or not

// dBase IV numeric keys: an exponent byte (0x34 plus the digits before the point), a byte
// with the sign (0x80), a digit count (bits 2-6) and the low bits 01, then the significant
// digits two to a byte. The count is that of the number written without leading zeros and
// without trailing zeros after the point: 3 for 20.5 and for 100, 2 for .05, 0 for zero.
QByteArray bcdKey(double value)
{
    QByteArray key(kMdxNumericKey, '\0');
    const QByteArray digits = QByteArray::number(std::abs(value), 'f', 10);
    const qsizetype point = digits.indexOf('.');
    QByteArray whole = digits.left(point);
    QByteArray fraction = digits.mid(point + 1);
    while (whole.startsWith('0'))
        whole.remove(0, 1);
    while (fraction.endsWith('0'))
        fraction.chop(1);
    const int count = qMin(int(whole.size() + fraction.size()), 31);
    int exponent = int(whole.size());
    QByteArray significant = whole + fraction;
    while (significant.startsWith('0')) {
        significant.remove(0, 1);
        --exponent;
    }
    if (significant.isEmpty())
        exponent = 0;
    significant.truncate(2 * (kMdxNumericKey - 2));
    key[0] = char(0x34 + exponent);
    key[1] = char((count << 2) | 0x01 | (value < 0 && count > 0 ? 0x80 : 0));
    for (qsizetype i = 0; i < significant.size(); ++i) {
        const int digit = significant[i] - '0';
        key[2 + i / 2] = char(quint8(key[2 + i / 2]) | (i % 2 == 0 ? digit << 4 : digit));
    }
    return key;
}

// A tag whose keys are longer than dBase IV allows stays out of the file (the engine keeps
// it in memory): other programs refuse to open a table whose index file holds one.
bool fitsMdx(const IndexTagKeys& tag)
{
    return tag.type == 'N' || tag.keyLength <= kMdxMaxKey;
}

class MdxWriter
{
public:
    explicit MdxWriter(QString tableName) : m_tableName(std::move(tableName))
    {
        m_bytes = QByteArray(kMdxHeaderPages * kPage, '\0');
    }

    QByteArray write(const QList<IndexTagKeys>& allTags)
    {
        QList<const IndexTagKeys*> tags;
        for (const IndexTagKeys& tag : allTags)
            if (fitsMdx(tag))
                tags.append(&tag);
        if (tags.size() > kMdxMaxTags)
            throw DbfError(DbfError::Kind::BadIndex, m_tableName, QStringLiteral("больше 47 индексов"));
        const QDate date = today();
        char* h = m_bytes.data();
        h[0] = 2;
        putDate(h + 1, date);
        const QByteArray name = m_tableName.toUpper().toLatin1().left(15);
        std::memcpy(h + 4, name.constData(), std::size_t(name.size()));
        put16(h + 20, kMdxBlock / kPage);
        put16(h + 22, kMdxBlock);
        h[24] = 1; // production index
        h[25] = kMdxMaxTags + 1;
        h[26] = kMdxTagEntry;
        put16(h + 28, quint16(tags.size()));
        for (int i = 0; i < tags.size(); ++i)
            writeTag(i, *tags[i]);
        threadTags(tags);
        h = m_bytes.data();
        put32(h + 32, quint32(m_bytes.size() / kPage));
        put32(h + 36, 0); // no list of free pages
        put32(h + 40, 0);
        putDate(h + 44, date);
        h[529] = 1;
        return m_bytes;
    }

private:
    quint32 allocate()
    {
        const quint32 page = quint32(m_bytes.size() / kPage);
        m_bytes.append(QByteArray(kMdxBlock, '\0'));
        return page;
    }
    char* block(quint32 page) { return m_bytes.data() + qsizetype(page) * kPage; }

    struct Built { QByteArray lastKey; quint32 page; };

    // A node holds a count, a word, then items of a record or child page number and a key.
    // The count of keys per node in the tag header is what the readers take an interior
    // node by: one holding fewer keys than that with a page number after its last key.
    // So leaves hold up to that many keys, and interior nodes one key less, each key the
    // last one of its child, and the page of the last child after them.
    void writeTag(int index, const IndexTagKeys& tag)
    {
        const bool numeric = tag.type == 'N';
        const int keyLength = numeric ? kMdxNumericKey : tag.keyLength;
        const int itemLength = (keyLength + 4 + 3) / 4 * 4;
        const int maxKeys = (kMdxBlock - 12) / itemLength;

        const quint32 headerPage = allocate();
        char* e = m_bytes.data() + kMdxTagTable + index * kMdxTagEntry;
        put32(e, headerPage);
        const QByteArray name = tag.name.toUpper().toLatin1().left(10);
        std::memcpy(e + 4, name.constData(), std::size_t(name.size()));
        e[15] = kMdxKeyFormat;
        e[19] = 0x02;
        e[20] = numeric ? 'N' : 'C';

        // Leaves first, then each level above them, up to one root.
        QList<Built> level;
        for (qsizetype at = 0; at < tag.entries.size() || level.isEmpty(); at += maxKeys) {
            const quint32 page = allocate();
            char* b = block(page);
            const qsizetype count = qMin<qsizetype>(maxKeys, tag.entries.size() - at);
            put32(b, quint32(count));
            QByteArray last;
            for (qsizetype i = 0; i < count; ++i) {
                const IndexEntry& entry = tag.entries[at + i];
                last = numeric ? bcdKey(entry.number) : entry.key;
                char* item = b + 8 + i * itemLength;
                put32(item, entry.recno);
                std::memcpy(item + 4, last.constData(), std::size_t(keyLength));
            }
            level.append({last, page});
        }
        while (level.size() > 1) {
            // Spread evenly, so that no interior node is left with a single child.
            const qsizetype nodes = (level.size() + maxKeys - 1) / maxKeys;
            QList<Built> upper;
            for (qsizetype n = 0, at = 0; n < nodes; ++n) {
                const qsizetype children = level.size() / nodes + (n < level.size() % nodes ? 1 : 0);
                const quint32 page = allocate();
                char* b = block(page);
                put32(b, quint32(children - 1));
                for (qsizetype i = 0; i < children; ++i) {
                    char* item = b + 8 + i * itemLength;
                    put32(item, level[at + i].page);
                    std::memcpy(item + 4, level[at + i].lastKey.constData(), std::size_t(keyLength));
                }
                upper.append({level[at + children - 1].lastKey, page});
                at += children;
            }
            level = upper;
        }

        char* t = block(headerPage);
        put32(t, level.first().page);
        put32(t + 4, quint32(m_bytes.size() / kPage));
        t[8] = kMdxKeyFormat;
        t[9] = numeric ? 'N' : 'C';
        put16(t + 12, quint16(keyLength));
        put16(t + 14, quint16(maxKeys));
        put16(t + 18, quint16(itemLength));
        const QByteArray expression = tag.expression.toLatin1().left(kMdxMaxExpression);
        std::memcpy(t + 24, expression.constData(), std::size_t(expression.size()));
        t[246] = tag.entries.isEmpty() ? 0 : 1; // the tag holds keys
    }

    // The tag table entries form a binary tree by tag name (numbers count from 1).
    void threadTags(const QList<const IndexTagKeys*>& tags)
    {
        auto entry = [&](int i) { return m_bytes.data() + kMdxTagTable + i * kMdxTagEntry; };
        for (int i = 1; i < tags.size(); ++i) {
            int at = 0;
            for (;;) {
                const bool left = tags[i]->name.toUpper() < tags[at]->name.toUpper();
                char* slot = entry(at) + (left ? 16 : 17);
                if (*slot == 0) {
                    *slot = char(i + 1);
                    entry(i)[18] = char(at + 1);
                    break;
                }
                at = quint8(*slot) - 1;
            }
        }
    }

    QString m_tableName;
    QByteArray m_bytes;
};

// ---- FoxPro compound index -----------------------------------------------------------

constexpr int kCdxHeader = 1024;
constexpr int kCdxNode = 512;
constexpr int kCdxLeafData = 24;
constexpr int kCdxLeafRoom = kCdxNode - kCdxLeafData;
constexpr int kCdxBranchRoom = kCdxNode - 12;
// Index options: compact layout (0x20), compound file (0x40); the tag directory also
// carries 0x80, which tells readers it holds tags, not keys of the table.
constexpr char kCdxTagOptions = 0x60;
constexpr char kCdxDirectoryOptions = char(0xE0);

// FoxPro numeric keys: the big-endian double with the sign bit flipped (all bits for
// negative values), so that the bytes order as the values do.
QByteArray doubleKey(double value)
{
    return DbfKeyExpression::numberKey(value);
}

int bitsFor(quint32 value)
{
    return qMax(1, int(std::bit_width(value)));
}

class CdxWriter
{
public:
    QByteArray write(const QList<IndexTagKeys>& tags)
    {
        m_bytes = QByteArray(kCdxHeader, '\0');
        IndexTagKeys directory;
        directory.keyLength = 10;
        for (const IndexTagKeys& tag : tags) {
            const quint32 header = writeTag(tag);
            directory.entries.append({tag.name.toUpper().toLatin1().leftJustified(10, ' ', true), 0, header});
        }
        sortEntries(directory);
        writeHeader(0, buildTree(directory, keysOf(directory)), 10, kCdxDirectoryOptions, QByteArray());
        return m_bytes;
    }

private:
    struct Built { QByteArray lastKey; quint32 lastRecno; quint32 offset; };

    quint32 allocate(int size)
    {
        const quint32 offset = quint32(m_bytes.size());
        m_bytes.append(QByteArray(size, '\0'));
        return offset;
    }
    char* at(quint32 offset) { return m_bytes.data() + offset; }

    static QList<QByteArray> keysOf(const IndexTagKeys& tag)
    {
        QList<QByteArray> keys;
        keys.reserve(tag.entries.size());
        for (const IndexEntry& e : tag.entries)
            keys.append(tag.type == 'N' ? doubleKey(e.number) : e.key);
        return keys;
    }

    quint32 writeTag(const IndexTagKeys& tag)
    {
        const quint32 header = allocate(kCdxHeader);
        const int keyLength = tag.type == 'N' ? 8 : tag.keyLength;
        IndexTagKeys sized = tag;
        sized.keyLength = keyLength;
        const quint32 root = buildTree(sized, keysOf(tag));
        writeHeader(header, root, keyLength, kCdxTagOptions, tag.expression.toLatin1());
        return header;
    }

    void writeHeader(quint32 offset, quint32 root, int keyLength, char options, const QByteArray& expression)
    {
        char* h = at(offset);
        put32(h, root);
        put32(h + 4, kNone);
        put32(h + 8, quint32(m_bytes.size()));
        put16(h + 12, quint16(keyLength));
        h[14] = options;
        h[15] = 1;
        put16(h + 502, 0); // ascending
        // The pool holds the key expression and then the empty FOR expression, each with
        // its NUL: offset and length of the FOR one, then of the key one.
        const QByteArray pooled = expression.left(kCdxHeader - 512 - 2);
        put16(h + 504, quint16(pooled.size() + 1));
        put16(h + 506, 1);
        put16(h + 508, 0);
        put16(h + 510, quint16(pooled.size() + 1));
        std::memcpy(h + 512, pooled.constData(), std::size_t(pooled.size()));
    }

    // Leaves packed as tightly as the compact layout allows, then interior levels.
    quint32 buildTree(const IndexTagKeys& tag, const QList<QByteArray>& keys)
    {
        const int keyLength = tag.keyLength;
        const char pad = tag.type == 'N' ? '\0' : ' ';
        quint32 maxRecno = 1;
        for (const IndexEntry& e : tag.entries)
            maxRecno = qMax(maxRecno, e.recno);
        const int countBits = bitsFor(quint32(keyLength));
        const int infoBytes = (bitsFor(maxRecno) + 2 * countBits + 7) / 8;
        const int recnoBits = infoBytes * 8 - 2 * countBits;

        QList<Built> level;
        qsizetype next = 0;
        do {
            const quint32 node = allocate(kCdxNode);
            char* n = at(node);
            n[20] = char(recnoBits);
            n[21] = char(countBits);
            n[22] = char(countBits);
            n[23] = char(infoBytes);
            put32(n + 14, recnoBits >= 32 ? kNone : (quint32(1) << recnoBits) - 1);
            n[18] = char((1 << countBits) - 1);
            n[19] = char((1 << countBits) - 1);
            int used = 0;
            int keyEnd = kCdxNode;
            int count = 0;
            QByteArray previous;
            while (next < keys.size()) {
                const QByteArray& key = keys[next];
                int trail = 0;
                while (trail < keyLength && key[keyLength - 1 - trail] == pad)
                    ++trail;
                int dup = 0;
                while (dup < previous.size() && dup < keyLength - trail && key[dup] == previous[dup])
                    ++dup;
                const int stored = keyLength - trail - dup;
                if (used + infoBytes + stored > kCdxLeafRoom)
                    break;
                const quint64 info = quint64(tag.entries[next].recno) | (quint64(dup) << recnoBits)
                    | (quint64(trail) << (recnoBits + countBits));
                for (int b = 0; b < infoBytes; ++b)
                    n[kCdxLeafData + count * infoBytes + b] = char((info >> (8 * b)) & 0xFF);
                keyEnd -= stored;
                std::memcpy(n + keyEnd, key.constData() + dup, std::size_t(stored));
                used += infoBytes + stored;
                previous = key;
                ++count;
                ++next;
            }
            put16(n + 2, quint16(count));
            put16(n + 12, quint16(kCdxLeafRoom - used));
            n[0] = 2;
            level.append({previous, count ? tag.entries[next - 1].recno : 0, node});
        } while (next < keys.size());
        return linkLevels(level, keyLength, true);
    }

    quint32 linkLevels(QList<Built> level, int keyLength, bool leaves)
    {
        const int perNode = kCdxBranchRoom / (keyLength + 8);
        for (;;) {
            for (qsizetype i = 0; i < level.size(); ++i) {
                char* n = at(level[i].offset);
                put32(n + 4, i > 0 ? level[i - 1].offset : kNone);
                put32(n + 8, i + 1 < level.size() ? level[i + 1].offset : kNone);
            }
            if (level.size() == 1) {
                char* root = at(level.first().offset);
                put16(root, quint16(leaves ? 3 : 1));
                return level.first().offset;
            }
            QList<Built> upper;
            for (qsizetype from = 0; from < level.size(); from += perNode) {
                const qsizetype count = qMin<qsizetype>(perNode, level.size() - from);
                const quint32 node = allocate(kCdxNode);
                char* n = at(node);
                put16(n + 2, quint16(count));
                for (qsizetype i = 0; i < count; ++i) {
                    const Built& child = level[from + i];
                    char* item = n + 12 + i * (keyLength + 8);
                    std::memcpy(item, child.lastKey.constData(), std::size_t(keyLength));
                    qToBigEndian<quint32>(child.lastRecno, item + keyLength);
                    qToBigEndian<quint32>(child.offset, item + keyLength + 4);
                }
                const Built& last = level[from + count - 1];
                upper.append({last.lastKey, last.lastRecno, node});
            }
            level = upper;
            leaves = false;
        }
    }

    QByteArray m_bytes;
};

// Byte 28 of the table header sends other programs to the table's structural index file
// (name.mdx for dBase, name.cdx for FoxPro). It is left clear while a cursor of the program
// has the table open: its first write would not know to clear it.
void claimIndexFile(const QString& tablePath)
{
    if (!DbfFile::isOpen(tablePath) && !setProductionIndexFlag(tablePath, true))
        throw DbfError(DbfError::Kind::Io, tablePath, QStringLiteral("заголовок таблицы не записывается"));
}

QString tableFile(const QString& folder, const QString& tableName)
{
    const QString path = DbfTable::findFile(folder, tableName);
    if (path.isEmpty())
        throw DbfError(DbfError::Kind::NotFound, joinPath(folder, tableName), QStringLiteral("файл таблицы не найден"));
    return path;
}

} // namespace

QList<IndexTagKeys> collectIndexKeys(const QString& folder, const QString& tableName,
                                     const QList<DbfTagDefinition>& tags)
{
    // Every record, deleted ones included: dBase programs keep their keys until the table
    // is packed, so that a row recalled by another program is in its tags again.
    const std::shared_ptr<DbfFile> file = DbfFile::acquire(tableFile(folder, tableName), false, false);
    const QList<DbfField>& fields = file->fields();
    auto numericField = [&](const QString& expression) -> const DbfField* {
        for (const DbfField& f : fields)
            if (f.name.compare(expression.trimmed(), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };

    struct Compiled { DbfKeyExpression expression; const DbfField* numericField; };
    QList<IndexTagKeys> result;
    QList<Compiled> compiled;
    for (const DbfTagDefinition& d : tags) {
        // Keys of the stored bytes: an index file holds the table's own code page.
        DbfKeyExpression e = DbfKeyExpression::compile(d.expression, fields, false, file->path());
        IndexTagKeys tag;
        tag.name = d.name;
        tag.expression = d.expression;
        tag.type = e.isNumeric() ? 'N' : 'C';
        tag.keyLength = e.length();
        tag.entries.reserve(file->recordCount());
        result.append(tag);
        compiled.append({e, e.isNumeric() ? numericField(d.expression) : nullptr});
    }

    QByteArray key;
    for (quint32 recno = 1; recno <= file->recordCount(); ++recno) {
        const char* record = file->record(recno);
        for (qsizetype i = 0; i < result.size(); ++i) {
            IndexEntry entry;
            entry.recno = recno;
            if (const DbfField* f = compiled[i].numericField) {
                entry.number = dbfvalue::parseNumber(QByteArrayView(record + f->offset, f->width)).value_or(0.0);
            } else {
                key.resize(result[i].keyLength);
                compiled[i].expression.build(record, key.data());
                DbfKeyExpression::toStoredBytes(key.data(), result[i].keyLength); // their own order
                entry.key = key;
            }
            result[i].entries.append(entry);
        }
    }
    for (IndexTagKeys& tag : result)
        sortEntries(tag);
    return result;
}

void writeMdxFile(const QString& path, const QString& tableName, const QList<IndexTagKeys>& tags)
{
    commit(path, MdxWriter(tableName).write(tags));
}

void writeCdxFile(const QString& path, const QList<IndexTagKeys>& tags)
{
    for (const IndexTagKeys& tag : tags)
        if (tag.type == 'C' && tag.keyLength > 240)
            throw DbfError(DbfError::Kind::BadIndex, path, QStringLiteral("ключ индекса %1 слишком длинный").arg(tag.name));
    commit(path, CdxWriter().write(tags));
}

bool setProductionIndexFlag(const QString& tablePath, bool on)
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 32 || !file.seek(28))
        return false;
    const char flag = on ? 1 : 0;
    return file.write(&flag, 1) == 1;
}

bool productionIndexFlag(const QString& tablePath)
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(28))
        return false;
    char flag = 0;
    return file.read(&flag, 1) == 1 && flag != 0;
}

QString indexFileOf(const QString& folder, const QString& tableName, const QString& suffix)
{
    return findExisting(folder, QFileInfo(tableName).completeBaseName() + QLatin1Char('.') + suffix);
}

void buildProductionIndex(const QString& folder, const QString& tableName, const QList<DbfTagDefinition>& tags)
{
    const QString table = tableFile(folder, tableName);
    const QString base = QFileInfo(table).completeBaseName();
    QString path = indexFileOf(folder, tableName, QStringLiteral("mdx"));
    if (path.isEmpty())
        path = QDir(QFileInfo(table).absolutePath()).filePath(base + QStringLiteral(".mdx"));
    writeMdxFile(path, base, collectIndexKeys(folder, tableName, tags));
    claimIndexFile(table);
}

void buildCompoundIndex(const QString& folder, const QString& tableName, const QList<DbfTagDefinition>& tags)
{
    const QString table = tableFile(folder, tableName);
    QString path = indexFileOf(folder, tableName, QStringLiteral("cdx"));
    if (path.isEmpty())
        path = QDir(QFileInfo(table).absolutePath()).filePath(QFileInfo(table).completeBaseName() + QStringLiteral(".cdx"));
    writeCdxFile(path, collectIndexKeys(folder, tableName, tags));
    claimIndexFile(table);
}

int removeIndexFiles(const QString& folder, const QString& wildcard)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({wildcard}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    int removed = 0;
    for (const QString& name : names) {
        if (!QFile::remove(dir.filePath(name)))
            continue;
        ++removed;
        const QString base = QFileInfo(name).completeBaseName();
        const QString table = DbfTable::findFile(folder, base + QStringLiteral(".dbf"));
        if (!table.isEmpty() && !DbfFile::isOpen(table) && indexFileOf(folder, base, QStringLiteral("mdx")).isEmpty()
            && indexFileOf(folder, base, QStringLiteral("cdx")).isEmpty())
            setProductionIndexFlag(table, false);
    }
    return removed;
}

} // namespace vorn

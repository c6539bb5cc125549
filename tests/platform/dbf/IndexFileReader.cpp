#include "IndexFileReader.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace vorn::test {
namespace {

struct Bad : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Bytes
{
public:
    explicit Bytes(const QByteArray& data) : m_data(data.begin(), data.end()) {}
    qsizetype size() const { return static_cast<qsizetype>(m_data.size()); }
    const uchar* at(qint64 offset, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset + length > size())
            throw Bad("reference outside the file");
        return m_data.data() + offset;
    }
    // Byte by byte: the reader trusts no alignment and no helper of the writer.
    quint32 le32(qint64 o) const
    {
        const uchar* p = at(o, 4);
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    quint16 le16(qint64 o) const
    {
        const uchar* p = at(o, 2);
        return quint16(p[0] | p[1] << 8);
    }
    quint32 be32(qint64 o) const
    {
        const uchar* p = at(o, 4);
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    }
    quint8 u8(qint64 o) const { return *at(o, 1); }
    QByteArray bytes(qint64 o, qint64 n) const { return QByteArray(reinterpret_cast<const char*>(at(o, n)), n); }
    QString cString(qint64 o, qint64 max) const
    {
        QByteArray b = bytes(o, max);
        const qsizetype end = b.indexOf('\0');
        return QString::fromLatin1(end < 0 ? b : b.left(end));
    }

private:
    std::vector<uchar> m_data;
};

QByteArray load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Bad("cannot open the file");
    return f.readAll();
}

void require(bool condition, const char* problem)
{
    if (!condition)
        throw Bad(problem);
}

void checkOrder(const ReadTag& tag)
{
    for (qsizetype i = 1; i < tag.entries.size(); ++i) {
        const ReadEntry& a = tag.entries[i - 1];
        const ReadEntry& b = tag.entries[i];
        const bool equal = tag.type == 'N' ? a.number == b.number : a.key == b.key;
        const bool before = tag.type == 'N' ? a.number < b.number : a.key < b.key;
        if (!before && !(equal && a.recno < b.recno))
            throw Bad("keys out of order in tag " + tag.name.toStdString());
    }
}

// Leaves of a B-tree all lie at one depth.
class LeafDepth
{
public:
    void leafAt(int depth)
    {
        if (m_depth < 0)
            m_depth = depth;
        require(m_depth == depth, "leaves at different depths");
    }

private:
    int m_depth = -1;
};

// ---- dBase IV multiple index ---------------------------------------------------------

constexpr int kMdxPage = 512;
constexpr int kMdxTagTable = 544;
constexpr int kMdxFirstNodePage = 4;

// Byte 0: 0x34 + the digits before the point. Byte 1: sign (0x80), digit count (bits 2-6),
// low bits 01. Then up to 20 significant digits, two to a byte. The count is that of the
// number written without leading zeros and without trailing zeros after the point.
double decodeBcd(const QByteArray& key)
{
    const quint8 form = quint8(key[1]);
    require((form & 0x03) == 0x01, "numeric key: the low bits of byte 1 are not 01");
    const int count = form >> 2 & 0x1F;
    const int exponent = quint8(key[0]) - 0x34;
    auto digit = [&](int i) { return i % 2 == 0 ? quint8(key[2 + i / 2]) >> 4 : quint8(key[2 + i / 2]) & 0x0F; };
    int significant = 20;
    while (significant > 0 && digit(significant - 1) == 0)
        --significant;
    if (significant == 0) {
        require(exponent == 0 && count == 0 && !(form & 0x80), "numeric key: zero is not 34 01");
        return 0;
    }
    require(digit(0) != 0, "numeric key: a leading zero digit");
    const int written = exponent > 0 ? std::max(exponent, significant) : significant - exponent;
    require(count == std::min(written, 31), "numeric key: the digit count is not that of the number");
    double value = 0;
    for (int i = 0; i < significant; ++i) {
        require(digit(i) <= 9, "numeric key: a nibble that is not a digit");
        value = value * 10 + digit(i);
    }
    // Powers of ten up to 10^22 are exact: a division rounds once, as a decimal literal does.
    const int scale = exponent - significant;
    value = scale >= 0 ? value * std::pow(10.0, scale) : value / std::pow(10.0, -scale);
    return (form & 0x80) ? -value : value;
}

// The tag table entries are threaded into a binary tree by name: bytes 16 and 17 the
// entries before and after (numbers counting from 1), byte 18 the one above.
void checkNameThreads(const Bytes& f, int tags, int entryLength)
{
    if (tags == 0)
        return;
    QStringList inOrder;
    std::set<int> seen;
    std::function<void(int, int)> visit = [&](int number, int above) {
        require(number >= 1 && number <= tags && seen.insert(number).second, "tag table threads are broken");
        const qint64 entry = kMdxTagTable + qint64(number - 1) * entryLength;
        require(f.u8(entry + 18) == above, "backward tag thread wrong");
        if (const int before = f.u8(entry + 16))
            visit(before, number);
        inOrder.append(f.cString(entry + 4, 11));
        if (const int after = f.u8(entry + 17))
            visit(after, number);
    };
    visit(1, 0);
    require(int(seen.size()) == tags, "a tag outside the tag table threads");
    require(std::is_sorted(inOrder.begin(), inOrder.end()), "tag table threads do not order the names");
}

} // namespace

ReadIndex readMdx(const QString& path)
{
    ReadIndex index;
    try {
        const Bytes f(load(path));
        require(f.u8(0) == 2, "not a dBase IV multiple index");
        index.tableName = f.cString(4, 16);
        const int blockPages = f.le16(20);
        const int blockBytes = f.le16(22);
        require(blockPages >= 1 && blockPages * kMdxPage == blockBytes, "block size disagrees");
        index.production = f.u8(24) != 0;
        require(f.u8(25) == 48 && f.u8(26) == 32, "the tag table is not 48 entries of 32 bytes");
        const int entryLength = f.u8(26);
        const int tags = f.le16(28);
        require(tags <= 47, "more than 47 tags");
        const quint32 pages = f.le32(32);
        require(qint64(pages) * kMdxPage == f.size(), "page count disagrees with the file size");
        const quint32 firstFree = f.le32(36);
        require(firstFree == 0 || (firstFree >= kMdxFirstNodePage && firstFree < pages),
                "the first free page lies outside the file");
        require(f.u8(529) == 1, "byte 529 is not 1");
        checkNameThreads(f, tags, entryLength);

        for (int t = 0; t < tags; ++t) {
            const qint64 entry = kMdxTagTable + qint64(t) * entryLength;
            ReadTag tag;
            tag.name = f.cString(entry + 4, 11);
            tag.type = char(f.u8(entry + 20));
            require(tag.type == 'C' || tag.type == 'N' || tag.type == 'D', "unknown key type");
            require(f.u8(entry + 15) == 0x10, "tag table key format is not 0x10");
            const quint32 headerPage = f.le32(entry);
            require(headerPage >= kMdxFirstNodePage && headerPage < pages, "tag header outside the file");
            const qint64 header = qint64(headerPage) * kMdxPage;
            require(f.u8(header + 8) & 0x10, "tag header key format lacks 0x10");
            require(char(f.u8(header + 9)) == tag.type, "tag header type disagrees with the tag table");
            tag.keyLength = f.le16(header + 12);
            require(tag.keyLength >= 1 && tag.keyLength <= 100, "key longer than dBase IV allows");
            require(tag.type != 'N' || tag.keyLength == 12, "numeric key not of 12 bytes");
            const int itemLength = f.le16(header + 18);
            require(itemLength == (tag.keyLength + 4 + 3) / 4 * 4, "item length is not the key and 4 bytes, in 4s");
            const int maxKeys = f.le16(header + 14);
            require(maxKeys == (blockBytes - 12) / itemLength, "keys per node is not (block - 12) / item length");
            tag.expression = f.cString(header + 24, 220);

            std::set<quint32> visited;
            LeafDepth leaves;
            // Returns the last key of the subtree, which the parent must name.
            std::function<QByteArray(quint32, int)> walk = [&](quint32 page, int depth) -> QByteArray {
                require(page >= kMdxFirstNodePage && page + blockPages <= pages && visited.insert(page).second,
                        "bad or repeated node reference");
                const qint64 node = qint64(page) * kMdxPage;
                const quint32 count = f.le32(node);
                require(count <= quint32(maxKeys), "node holds more keys than the tag header allows");
                auto item = [&](quint32 i) { return node + 8 + qint64(i) * itemLength; };
                // The published rule: a page number after the last key makes an interior node.
                const bool interior = f.le32(item(count)) != 0;
                QByteArray last;
                if (!interior) {
                    leaves.leafAt(depth);
                    for (quint32 i = 0; i < count; ++i) {
                        ReadEntry e;
                        e.recno = f.le32(item(i));
                        require(e.recno >= 1, "a leaf key without a record");
                        e.key = f.bytes(item(i) + 4, tag.keyLength);
                        if (tag.type == 'N')
                            e.number = decodeBcd(e.key);
                        tag.entries.append(e);
                        last = e.key;
                    }
                    return last;
                }
                // Readers that go by the key count take a node holding a full count for a leaf.
                require(count < quint32(maxKeys), "an interior node holds as many keys as a leaf");
                for (quint32 i = 0; i <= count; ++i) {
                    last = walk(f.le32(item(i)), depth + 1);
                    require(i == count || last == f.bytes(item(i) + 4, tag.keyLength),
                            "branch key is not the last key of its child");
                }
                return last;
            };
            walk(f.le32(header), 0);
            require((f.u8(header + 246) != 0) == !tag.entries.isEmpty(), "byte 246 does not tell whether the tag holds keys");
            checkOrder(tag);
            index.tags.append(tag);
        }
    } catch (const Bad& e) {
        index.problem = QString::fromLatin1(e.what());
    }
    return index;
}

namespace {

// ---- FoxPro compact compound index ---------------------------------------------------

constexpr int kCdxNode = 512;
constexpr int kCdxHeader = 1024;
constexpr int kCdxPool = 512;
constexpr quint32 kCdxNone = 0xFFFFFFFF;

// The bytes of a FoxPro numeric key: the big-endian double, its sign bit flipped when
// positive, every bit flipped when negative.
double foxProNumber(const QByteArray& key)
{
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | quint8(key[i]);
    bits = (bits >> 63) ? bits ^ (quint64(1) << 63) : ~bits;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A tag header (or the directory's): returns the key expression from the pool.
QString readHeader(const Bytes& f, qint64 header, int options)
{
    require(f.u8(header + 14) == options, options == 0xE0 ? "tag directory options are not 0xE0"
                                                          : "tag options are not 0x60");
    const quint32 freeList = f.le32(header + 4);
    require(freeList == kCdxNone || (freeList % kCdxNode == 0 && freeList < quint32(f.size())),
            "free node list outside the file");
    require(f.le16(header + 502) == 0, "not in ascending order");
    const int forAt = f.le16(header + 504);
    const int forLength = f.le16(header + 506);
    const int keyAt = f.le16(header + 508);
    const int keyLength = f.le16(header + 510);
    require(keyLength >= 1 && forLength >= 1 && keyAt + keyLength <= kCdxPool && forAt + forLength <= kCdxPool,
            "expression pool lengths out of range");
    require(keyAt + keyLength <= forAt || forAt + forLength <= keyAt, "key and FOR expressions overlap in the pool");
    const qint64 pool = header + kCdxHeader - kCdxPool;
    require(f.u8(pool + keyAt + keyLength - 1) == 0, "key expression without its NUL");
    require(f.u8(pool + forAt) == 0, "a FOR expression where none was given");
    return f.cString(pool + keyAt, keyLength);
}

// One compact index tree: the keys of its leaves, walked from the root through the interior
// nodes, with the sibling links of each level checked.
QList<ReadEntry> readCompactTree(const Bytes& f, quint32 root, int keyLength, char pad)
{
    QList<ReadEntry> entries;
    std::set<quint32> visited;
    std::map<int, std::vector<quint32>> levels; // left to right
    LeafDepth leaves;
    const int branchCapacity = (kCdxNode - 12) / (keyLength + 8);
    std::function<QByteArray(quint32, int)> walk = [&](quint32 node, int depth) -> QByteArray {
        require(node >= kCdxHeader && node % kCdxNode == 0 && node < quint32(f.size()) && visited.insert(node).second,
                "bad or repeated node reference");
        levels[depth].push_back(node);
        const int attributes = f.le16(node);
        const int count = f.le16(node + 2);
        require(attributes <= 3, "unknown node attributes");
        require(bool(attributes & 1) == (depth == 0), "root flag wrong");
        QByteArray last;
        if (attributes & 2) {
            leaves.leafAt(depth);
            const quint32 recMask = f.le32(node + 14);
            const int dupMask = f.u8(node + 18);
            const int trailMask = f.u8(node + 19);
            const int recBits = f.u8(node + 20);
            const int dupBits = f.u8(node + 21);
            const int trailBits = f.u8(node + 22);
            const int infoBytes = f.u8(node + 23);
            require(recBits <= 32 && dupBits <= 8 && trailBits <= 8 && infoBytes <= 8
                        && recBits + dupBits + trailBits <= infoBytes * 8,
                    "leaf bit counts out of range");
            require(recMask == (recBits == 32 ? kCdxNone : (quint32(1) << recBits) - 1)
                        && dupMask == (1 << dupBits) - 1 && trailMask == (1 << trailBits) - 1,
                    "leaf masks disagree with the bit counts");
            qint64 keyEnd = node + kCdxNode;
            int used = 0;
            QByteArray previous;
            for (int i = 0; i < count; ++i) {
                quint64 info = 0;
                for (int b = 0; b < infoBytes; ++b)
                    info |= quint64(f.u8(node + 24 + i * infoBytes + b)) << (8 * b);
                ReadEntry e;
                e.recno = quint32(info & recMask);
                const int dup = int((info >> recBits) & quint64(dupMask));
                const int trail = int((info >> (recBits + dupBits)) & quint64(trailMask));
                const int stored = keyLength - dup - trail;
                require(e.recno >= 1, "a leaf key without a record");
                require(stored >= 0 && dup <= previous.size(), "compressed key counts out of range");
                keyEnd -= stored;
                e.key = previous.left(dup) + f.bytes(keyEnd, stored) + QByteArray(trail, pad);
                used += infoBytes + stored;
                previous = e.key;
                entries.append(e);
                last = e.key;
            }
            require(node + 24 + count * infoBytes <= keyEnd, "leaf keys overrun their record numbers");
            require(f.le16(node + 12) == kCdxNode - 24 - used, "free space of a leaf disagrees");
            return last;
        }
        require(count >= 1 && count <= branchCapacity, "interior node key count out of range");
        for (int i = 0; i < count; ++i) {
            const qint64 item = node + 12 + qint64(i) * (keyLength + 8);
            last = walk(f.be32(item + keyLength + 4), depth + 1);
            require(!entries.isEmpty() && last == f.bytes(item, keyLength) && entries.constLast().recno == f.be32(item + keyLength),
                    "interior key is not the last key of its child");
        }
        return last;
    };
    walk(root, 0);
    for (const auto& [depth, nodes] : levels) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            require(f.le32(nodes[i] + 4) == (i > 0 ? nodes[i - 1] : kCdxNone), "left sibling link wrong");
            require(f.le32(nodes[i] + 8) == (i + 1 < nodes.size() ? nodes[i + 1] : kCdxNone), "right sibling link wrong");
        }
    }
    return entries;
}

} // namespace

ReadIndex readCdx(const QString& path, const QStringList& numericTags)
{
    ReadIndex index;
    try {
        const Bytes f(load(path));
        readHeader(f, 0, 0xE0);
        require(f.le16(12) == 10, "tag directory keys are not 10 bytes");
        const QList<ReadEntry> directory = readCompactTree(f, f.le32(0), 10, ' ');
        for (const ReadEntry& d : directory) {
            const qint64 header = d.recno;
            require(header % kCdxNode == 0 && header + kCdxHeader <= f.size(), "tag header outside the file");
            ReadTag tag;
            tag.name = QString::fromLatin1(d.key).trimmed();
            tag.type = numericTags.contains(tag.name, Qt::CaseInsensitive) ? 'N' : 'C';
            tag.keyLength = f.le16(header + 12);
            require(tag.keyLength >= 1 && tag.keyLength <= 240, "key longer than FoxPro allows");
            require(tag.type != 'N' || tag.keyLength == 8, "numeric key not of 8 bytes");
            tag.expression = readHeader(f, header, 0x60);
            tag.entries = readCompactTree(f, f.le32(header), tag.keyLength, tag.type == 'N' ? '\0' : ' ');
            if (tag.type == 'N')
                for (ReadEntry& e : tag.entries)
                    e.number = foxProNumber(e.key);
            checkOrder(tag);
            index.tags.append(tag);
        }
    } catch (const Bad& e) {
        index.problem = QString::fromLatin1(e.what());
    }
    return index;
}

} // namespace vorn::test

#include "IndexFileReader.h"

#include <QFile>

#include <cmath>
#include <functional>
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

// 0x34 + digits before the point; sign in bit 7 and digit count in bits 2..6; packed digits.
double decodeBcd(const QByteArray& key)
{
    const int exponent = quint8(key[0]) - 0x34;
    const int count = (quint8(key[1]) >> 2) & 0x1F;
    double value = 0;
    for (int i = 0; i < count; ++i) {
        const quint8 b = quint8(key[2 + i / 2]);
        value = value * 10 + (i % 2 == 0 ? b >> 4 : b & 0x0F);
    }
    value *= std::pow(10.0, exponent - count);
    return (quint8(key[1]) & 0x80) ? -value : value;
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

} // namespace

ReadIndex readMdx(const QString& path)
{
    ReadIndex index;
    try {
        const Bytes f(load(path));
        if (f.u8(0) != 2)
            throw Bad("not a dBase IV multiple index");
        index.tableName = f.cString(4, 16);
        const int pageSize = 512;
        const int blockBytes = f.le16(22);
        if (f.le16(20) * pageSize != blockBytes)
            throw Bad("block size disagrees");
        index.production = f.u8(24) != 0;
        const int entryLength = f.u8(26);
        const int tags = f.le16(28);
        if (qint64(f.le32(32)) * pageSize != f.size())
            throw Bad("page count disagrees with the file size");

        for (int t = 0; t < tags; ++t) {
            const qint64 entry = 544 + qint64(t) * entryLength;
            ReadTag tag;
            tag.name = f.cString(entry + 4, 11);
            tag.type = char(f.u8(entry + 20));
            const qint64 header = qint64(f.le32(entry)) * pageSize;
            tag.keyLength = f.le16(header + 12);
            const int itemLength = f.le16(header + 18);
            const int maxKeys = f.le16(header + 14);
            if (char(f.u8(header + 9)) != tag.type || itemLength < tag.keyLength + 4)
                throw Bad("tag header disagrees with its entry");
            tag.expression = f.cString(header + 24, 220);
            std::set<quint32> visited;

            // Returns the last key of the subtree, which the parent must name.
            std::function<QByteArray(quint32)> walk = [&](quint32 page) -> QByteArray {
                if (page < 4 || !visited.insert(page).second)
                    throw Bad("bad or repeated node reference");
                const qint64 node = qint64(page) * pageSize;
                f.at(node, blockBytes);
                const quint32 count = f.le32(node);
                if (count > quint32(maxKeys))
                    throw Bad("node holds more keys than allowed");
                auto item = [&](quint32 i) { return node + 8 + qint64(i) * itemLength; };
                const bool leaf = f.le32(item(count)) == 0;
                QByteArray last;
                if (leaf) {
                    for (quint32 i = 0; i < count; ++i) {
                        ReadEntry e;
                        e.recno = f.le32(item(i));
                        e.key = f.bytes(item(i) + 4, tag.keyLength);
                        if (tag.type == 'N')
                            e.number = decodeBcd(e.key);
                        tag.entries.append(e);
                        last = e.key;
                    }
                    return last;
                }
                for (quint32 i = 0; i <= count; ++i) {
                    last = walk(f.le32(item(i)));
                    if (i < count && last != f.bytes(item(i) + 4, tag.keyLength))
                        throw Bad("branch key is not the last key of its child");
                }
                return last;
            };
            walk(f.le32(header));
            checkOrder(tag);
            index.tags.append(tag);
        }
    } catch (const Bad& e) {
        index.problem = QString::fromLatin1(e.what());
    }
    return index;
}

namespace {

// One compact index tree: the keys of its leaves, walked from the root through the interior
// nodes.
QList<ReadEntry> readCompactTree(const Bytes& f, quint32 root, int keyLength, char pad)
{
    QList<ReadEntry> entries;
    std::set<quint32> visited;
    std::function<QByteArray(quint32, bool)> walk = [&](quint32 node, bool isRoot) -> QByteArray {
        if (node % 512 != 0 || !visited.insert(node).second)
            throw Bad("bad or repeated node reference");
        const int attributes = f.le16(node);
        const int count = f.le16(node + 2);
        if (bool(attributes & 1) != isRoot)
            throw Bad("root flag wrong");
        QByteArray last;
        if (attributes & 2) {
            const quint32 recMask = f.le32(node + 14);
            const int recBits = f.u8(node + 20);
            const int dupBits = f.u8(node + 21);
            const int infoBytes = f.u8(node + 23);
            const int dupMask = f.u8(node + 18);
            const int trailMask = f.u8(node + 19);
            qint64 keyEnd = node + 512;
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
                if (stored < 0 || dup > previous.size())
                    throw Bad("compressed key counts out of range");
                keyEnd -= stored;
                e.key = previous.left(dup) + f.bytes(keyEnd, stored) + QByteArray(trail, pad);
                used += infoBytes + stored;
                previous = e.key;
                entries.append(e);
                last = e.key;
            }
            if (f.le16(node + 12) != 488 - used)
                throw Bad("free space of a leaf disagrees");
            return last;
        }
        for (int i = 0; i < count; ++i) {
            const qint64 item = node + 12 + qint64(i) * (keyLength + 8);
            last = walk(f.be32(item + keyLength + 4), false);
            if (last != f.bytes(item, keyLength) || entries.constLast().recno != f.be32(item + keyLength))
                throw Bad("interior key is not the last key of its child");
        }
        return last;
    };
    walk(root, true);
    return entries;
}

} // namespace

ReadIndex readCdx(const QString& path)
{
    ReadIndex index;
    try {
        const Bytes f(load(path));
        if (!(f.u8(14) & 0x40) || !(f.u8(14) & 0x20))
            throw Bad("not a compound compact index");
        const QList<ReadEntry> directory = readCompactTree(f, f.le32(0), f.le16(12), ' ');
        for (const ReadEntry& d : directory) {
            const qint64 header = d.recno;
            ReadTag tag;
            tag.name = QString::fromLatin1(d.key).trimmed();
            tag.keyLength = f.le16(header + 12);
            tag.expression = f.cString(header + 512, f.le16(header + 510));
            tag.entries = readCompactTree(f, f.le32(header), tag.keyLength, ' ');
            checkOrder(tag);
            index.tags.append(tag);
        }
    } catch (const Bad& e) {
        index.problem = QString::fromLatin1(e.what());
    }
    return index;
}

} // namespace vorn::test

/*
 * Walks an ARJ file from header to header and collects an entry for each stored file, seeking over
 * the packed data without reading it. Every size is checked before it is used, and the basic
 * header's CRC before its fields are. Any failure goes through fail(), so entries() holds either
 * the whole listing or nothing.
 */
#include "shell/bases/ArjListing.h"

#include "platform/files/SystemErrors.h"

#include <QFile>
#include <QtEndian>
#include <array>

namespace vorn {
namespace {

constexpr char kHeaderId[2] = {'\x60', '\xEA'};
constexpr int kMaxBasicHeader = 2600;
constexpr int kFixedHeader = 30; // the fields every basic header has before its names

using CrcTable = std::array<quint32, 256>;

// Each entry is the CRC of one byte value worked out over its eight bits, so arjCrc32() needs one
// lookup per byte. The table is made at compile time.
constexpr CrcTable makeCrcTable()
{
    CrcTable table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr CrcTable kCrcTable = makeCrcTable();

// Does no bounds check: the caller must have at + 4 bytes. Offsets 12 and 16 fit because read()
// refuses a basic header under 30 bytes.
quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

quint32 arjCrc32(QByteArrayView bytes)
{
    // The register starts with all bits set and is inverted at the end, so empty input gives 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = kCrcTable[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool ArjListing::fail(const QString& error)
{
    m_entries.clear();
    m_error = error;
    return false;
}

bool ArjListing::read(const QString& archivePath)
{
    m_entries.clear();
    m_error.clear();
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(systemErrorText(file));

    const QString cut = QStringLiteral("архив обрывается");
    // Each header: its mark, the size of its basic part (0 ends the archive), the basic part,
    // its CRC, then extended parts, each with its size and CRC, ended by a size of 0.
    bool mainHeader = true;
    while (true) {
        const QByteArray id = file.read(2);
        if (id.size() < 2)
            return fail(mainHeader ? QStringLiteral("файл не является архивом ARJ") : cut);
        if (id != QByteArrayView(kHeaderId, 2))
            return fail(mainHeader ? QStringLiteral("файл не является архивом ARJ")
                                   : QStringLiteral("заголовок файла в архиве поврежден"));
        const QByteArray sizeBytes = file.read(2);
        if (sizeBytes.size() < 2)
            return fail(cut);
        const int size = qFromLittleEndian<quint16>(sizeBytes.constData());
        // A size of 0 is a good end only after the main header; an archive with no files is
        // therefore read successfully, with an empty list.
        if (size == 0)
            return !mainHeader || fail(cut);
        if (size < kFixedHeader || size > kMaxBasicHeader)
            return fail(QStringLiteral("заголовок файла в архиве поврежден"));
        const QByteArray basic = file.read(size);
        const QByteArray crc = file.read(4);
        if (basic.size() < size || crc.size() < 4)
            return fail(cut);
        // The CRC covers the basic part alone, without the mark and the size before it.
        if (arjCrc32(basic) != qFromLittleEndian<quint32>(crc.constData()))
            return fail(QStringLiteral("заголовок файла в архиве поврежден"));
        for (;;) {
            const QByteArray extended = file.read(2);
            if (extended.size() < 2)
                return fail(cut);
            const int extendedSize = qFromLittleEndian<quint16>(extended.constData());
            if (extendedSize == 0)
                break;
            // Skips the part and its 4-byte CRC unchecked: at position 100 a size of 10 leads to
            // 114. The end is compared as well because a seek past the end of a file can succeed.
            const qint64 next = file.pos() + extendedSize + 4;
            if (next > file.size() || !file.seek(next))
                return fail(cut);
        }

        // The first byte is the length of the fixed fields, and so where the name begins; it must
        // leave at least one byte for the name.
        const int fixed = static_cast<quint8>(basic.at(0));
        if (fixed < kFixedHeader || fixed >= size)
            return fail(QStringLiteral("заголовок файла в архиве поврежден"));
        // The first header describes the archive itself and has no packed data after it, so it
        // makes no entry.
        if (mainHeader) {
            mainHeader = false;
            continue;
        }
        Entry entry;
        entry.flags = static_cast<quint8>(basic.at(4));
        entry.fileType = static_cast<quint8>(basic.at(6));
        entry.originalSize = le32(basic, 16);
        // The name ends at a zero byte: with fixed 30 and the zero at 42, 12 bytes are taken.
        // Without a zero it runs to the end of the header.
        const qsizetype end = basic.indexOf('\0', fixed);
        entry.name = QFile::decodeName(basic.mid(fixed, (end < 0 ? size : end) - fixed));
        m_entries.append(entry);

        // The packed size at offset 12 leads to the next header. The sum is 64-bit, so a large
        // size cannot wrap round.
        const qint64 next = file.pos() + le32(basic, 12);
        if (next > file.size() || !file.seek(next))
            return fail(cut);
    }
}

} // namespace vorn

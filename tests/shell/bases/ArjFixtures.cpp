#include "tests/shell/bases/ArjFixtures.h"

#include "shell/bases/ArjListing.h"

#include <QStandardPaths>
#include <QtEndian>

namespace vorn::test {
namespace {

// 6 July 2010, 9:05, as MS-DOS keeps a moment.
constexpr quint32 kStamp = (quint32((2010 - 1980) << 9 | 7 << 5 | 6) << 16) | (9 << 11 | 5 << 5);

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A header: its mark and size, the 30 fixed bytes, the name and an empty comment, the CRC
// of all that, and no extended header.
QByteArray header(int fileType, const QByteArray& name, quint32 storedSize, quint32 crc)
{
    QByteArray basic;
    basic.append(char(30)); // the fixed part's size
    basic.append(char(11)); // archiver version
    basic.append(char(1));  // version needed
    basic.append(char(2));  // made on UNIX
    basic.append(char(0));  // flags
    basic.append(char(0));  // stored as it is
    basic.append(char(fileType));
    basic.append(char(0));
    put32(basic, kStamp);
    put32(basic, storedSize);
    put32(basic, storedSize);
    put32(basic, crc);
    put16(basic, 0);       // where the name begins after its path
    put16(basic, 0x81A4);  // rw-r--r--
    put16(basic, 0);       // chapters
    basic.append(name).append('\0').append('\0');

    QByteArray out("\x60\xEA", 2);
    put16(out, quint16(basic.size()));
    out.append(basic);
    put32(out, arjCrc32(basic));
    put16(out, 0);
    return out;
}

} // namespace

QByteArray storedArj(const QList<ArjEntry>& entries)
{
    QByteArray archive = header(2, "test.arj", 0, 0);
    for (const ArjEntry& entry : entries) {
        archive += header(entry.fileType, entry.name, quint32(entry.data.size()), arjCrc32(entry.data));
        archive += entry.data;
    }
    return archive + QByteArray("\x60\xEA\0\0", 4);
}

QString arjProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("arj"));
}

} // namespace vorn::test

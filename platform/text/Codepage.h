#pragma once

#include <QByteArray>
#include <QString>

namespace vorn {

// The two single-byte code pages the program meets: Windows-1251 (tables, INI files,
// packet files) and the DOS page 866 (the address classifier and the older program's data).
enum class Codepage { Cp1251, Cp866 };

// Every byte decodes to one character (Windows-1251's unused 0x98 to U+0098); characters
// that have no byte in the page encode to '?'. Both keep the length: one byte per character.
QString decode(QByteArrayView bytes, Codepage page);
QByteArray encode(QStringView text, Codepage page);

// True when every character of the text has a byte in the page.
bool isEncodable(QStringView text, Codepage page);

// The program's order of text (of its index tags, SQL ORDER BY and sorted grids) is the
// order of Windows-1251 bytes, save that Ё and ё stand right after Е and е, as in the
// alphabet, where the code page puts them before А. ansiOrderByte gives the byte by which a
// byte of the page orders, a permutation of the 256 bytes, so that keys of order bytes still
// compare byte by byte; ansiStoredByte turns it back. The index files that other dBase
// programs read beside a table keep the code page's own byte order.
constexpr unsigned char ansiOrderByte(unsigned char b)
{
    constexpr unsigned char yoUpper = 0xA8, yoLower = 0xB8, yeUpper = 0xC5, yeLower = 0xE5;
    if (b < yoUpper || b > yeLower)
        return b;
    if (b == yoUpper)
        return yeUpper - 1;
    if (b == yoLower)
        return yeLower;
    if (b < yoLower)
        return b - 1;
    return b <= yeUpper ? b - 2 : b - 1;
}
unsigned char ansiStoredByte(unsigned char order);

// Orders two texts by the order bytes of their Windows-1251 bytes; characters without a byte
// order as '?'.
int compareAnsi(QStringView a, QStringView b);

// Byte-for-byte conversions between the DOS and the Windows page, length kept; a zero
// byte ends the converted part and the rest of the result is zero bytes.
QByteArray oemToAnsi(QByteArrayView oem);
QByteArray ansiToOem(QByteArrayView ansi);

// The same on text: a DOS text that was read as Windows-1251 is reinterpreted, and back.
QString OemAnsi(const QString& s);
QString AnsiOem(const QString& s);

} // namespace vorn

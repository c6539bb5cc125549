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

// Orders two texts as their Windows-1251 bytes compare (the order of the index tags and of
// SQL ORDER BY); characters without a byte order as '?'.
int compareAnsi(QStringView a, QStringView b);

// Byte-for-byte conversions between the DOS and the Windows page, length kept; a zero
// byte ends the converted part and the rest of the result is zero bytes.
QByteArray oemToAnsi(QByteArrayView oem);
QByteArray ansiToOem(QByteArrayView ansi);

// The same on text: a DOS text that was read as Windows-1251 is reinterpreted, and back.
QString OemAnsi(const QString& s);
QString AnsiOem(const QString& s);

} // namespace vorn

/*
 * Turns single-byte text into UTF-16 and back through one table per code page, holding the
 * characters of bytes 0x80 to 0xFF; bytes below 0x80 are ASCII and stand for themselves in both
 * pages. Decoding is an index into the table, while byteOf goes the other way, and encoding, the
 * encodable test and the comparison all rest on it. A conversion from page to page goes from byte
 * to character to byte. The tables are constant, so calls may come in any order.
 */
#include "platform/text/Codepage.h"

#include <algorithm>
#include <array>

namespace vorn {
namespace {

using HighHalf = std::array<char16_t, 128>;

// Byte 0x98 has no character in Windows-1251; it is kept as U+0098 so that any file
// read and written back comes out byte for byte.
constexpr HighHalf kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Indexed by the byte less 0x80. The small letters are split: а to п end the first run of 48
// letters, 0x80 to 0xAF, and р to я start again at 0xE0, after the box-drawing characters. byteOf
// computes bytes from this layout, so the two must agree.
constexpr HighHalf kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

const HighHalf& highHalf(Codepage page)
{
    return page == Codepage::Cp866 ? kCp866 : kCp1251;
}

// -1 when the character has no byte in the page.
int byteOf(char16_t c, Codepage page)
{
    if (c < 0x80)
        return c;
    // The basic Cyrillic alphabet sits in one or two runs in both pages.
    if (c >= 0x0410 && c <= 0x044F) {
        const int i = c - 0x0410;
        if (page == Codepage::Cp1251)
            return 0xC0 + i;
        // The 64 letters give i from 0 to 63. For п, i is 47 and the byte 0xAF; for р, i is 48 and
        // the byte 0xE0, where Windows-1251 has 0xF0.
        return i < 48 ? 0x80 + i : 0xE0 + (i - 48);
    }
    const HighHalf& table = highHalf(page);
    // Only what lies outside ASCII and the basic alphabet gets here, such as Ё or №, so the linear
    // search stays off the common path.
    for (int i = 0; i < 128; ++i) {
        if (table[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// Converts one byte at a time through its character, so the result is as long as the input. A
// character that the target page lacks becomes '?', and converting back does not restore it: the
// DOS byte 0xB0 (U+2591) has no place in Windows-1251.
QByteArray recode(QByteArrayView bytes, Codepage from, Codepage to)
{
    // Filled with zeros, not left uninitialized, because the loop stops at the first zero byte and
    // the rest must read as zeros.
    QByteArray out(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0)
            break;
        const char16_t c = b < 0x80 ? b : highHalf(from)[b - 0x80];
        const int converted = byteOf(c, to);
        out[i] = converted < 0 ? '?' : static_cast<char>(converted);
    }
    return out;
}

} // namespace

QString decode(QByteArrayView bytes, Codepage page)
{
    const HighHalf& table = highHalf(page);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed; without the cast a byte from 0x80 up could turn negative and
        // miss the table.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]);
    }
    return text;
}

QByteArray encode(QStringView text, Codepage page)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Works on UTF-16 units, so a character outside the basic plane, stored as two units,
        // gives two '?'.
        const int b = byteOf(text[i].unicode(), page);
        bytes[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return bytes;
}

// Stops at the first character without a byte; an empty text is encodable. A text that passes
// comes back unchanged from encode and decode with the same page.
bool isEncodable(QStringView text, Codepage page)
{
    for (QChar c : text) {
        if (byteOf(c.unicode(), page) < 0)
            return false;
    }
    return true;
}

unsigned char ansiStoredByte(unsigned char order)
{
    // Inverts ansiOrderByte by running it over the 256 bytes, once, on the first call. As it is a
    // permutation, each slot is filled exactly once: Ё, 0xA8, orders as 0xC4, so slot 0xC4 holds
    // 0xA8.
    static const std::array<unsigned char, 256> stored = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[ansiOrderByte(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return t;
    }();
    return stored[order];
}

int compareAnsi(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Equal characters cannot decide the order, so they skip both table searches.
        if (a[i] == b[i])
            continue;
        const int x = byteOf(a[i].unicode(), Codepage::Cp1251);
        const int y = byteOf(b[i].unicode(), Codepage::Cp1251);
        // Two different characters without a byte both order as '?', so they tie here and the loop
        // goes on. A result of 0 therefore does not prove that the texts are equal.
        const int bx = ansiOrderByte(x < 0 ? '?' : x);
        const int by = ansiOrderByte(y < 0 ? '?' : y);
        if (bx != by)
            return bx < by ? -1 : 1;
    }
    // With no difference in the common part, the shorter text comes first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

QByteArray oemToAnsi(QByteArrayView oem)
{
    return recode(oem, Codepage::Cp866, Codepage::Cp1251);
}

QByteArray ansiToOem(QByteArrayView ansi)
{
    return recode(ansi, Codepage::Cp1251, Codepage::Cp866);
}

QString OemAnsi(const QString& s)
{
    // Encoding gives back the bytes as they were before the wrong reading. The DOS byte 0x80, А,
    // read as Windows-1251 is U+0402; it encodes to 0x80, converts to 0xC0 and decodes to А.
    return decode(oemToAnsi(encode(s, Codepage::Cp1251)), Codepage::Cp1251);
}

QString AnsiOem(const QString& s)
{
    return decode(ansiToOem(encode(s, Codepage::Cp1251)), Codepage::Cp1251);
}

} // namespace vorn

/*
 * Converts UTF-8 bytes into the text the parser reads, and maps places in that text back to lines
 * of the file. Building the text and tracing an offset back walk the bytes with the same decoder,
 * so they agree as long as treeWidth matches what treeText appends. Windows-1251 offsets are
 * already byte positions.
 */
#include "platform/xml/XmlSource.h"

#include "platform/text/Codepage.h"
#include "platform/xml/TreeText.h"

#include <algorithm>

namespace vorn::xmldetail {
namespace {

// The bytes of the tree's text a character of a UTF-8 file becomes.
int treeWidth(const Utf8Character& c)
{
    // A three-byte character outside the page takes 4: the marker, then its own bytes.
    return !c.valid || pageByteOf(c.code) >= 0 ? 1 : 1 + c.length;
}

} // namespace

Utf8Character utf8CharacterAt(QByteArrayView bytes, qsizetype at)
{
    const auto b = uchar(bytes[at]);
    if (b < 0x80)
        return {b, 1, true};
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, code = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, code = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, code = b & 0x07, least = 0x10000;
    }
    // Checked before the loop, so a sequence cut off by the end of the bytes is never read past
    // it.
    bool valid = length > 0 && at + length <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
        const auto next = uchar(bytes[at + k]);
        valid = (next & 0xC0) == 0x80;
        code = code << 6 | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused as overlong. The length of 1 lets callers
    // resume at the next byte.
    if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 1, false};
    return {code, length, true};
}

// Only a view is kept: the caller's bytes must outlive this object.
XmlSource::XmlSource(QByteArrayView bytes, Charset charset) : m_bytes(bytes), m_charset(charset) {}

QByteArray XmlSource::treeText() const
{
    QByteArray text;
    text.reserve(m_bytes.size());
    for (qsizetype at = 0; at < m_bytes.size();) {
        const Utf8Character c = utf8CharacterAt(m_bytes, at);
        if (!c.valid) {
            text.append('?');
        } else if (const int b = pageByteOf(c.code); b >= 0) {
            text.append(char(b));
        } else {
            text.append(kOutsidePage);
            text.append(m_bytes.sliced(at, c.length));
        }
        at += c.length;
    }
    return text;
}

int XmlSource::utf8WidthAt(qsizetype at) const
{
    // Each byte counts for itself, so widths summed over a range give its UTF-8 size.
    if (m_charset == Charset::Utf8)
        return 1;
    const char16_t c = pageCharacters()[uchar(m_bytes[at])];
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

QString XmlSource::text(qsizetype from, qsizetype to) const
{
    const QByteArrayView piece = m_bytes.sliced(from, to - from);
    return m_charset == Charset::Utf8 ? QString::fromUtf8(piece) : decode(piece, Codepage::Cp1251);
}

int XmlSource::lineOfByte(qsizetype at) const
{
    // A line break at `at` itself is not counted: it belongs to the line it ends.
    const qsizetype end = std::clamp<qsizetype>(at, 0, m_bytes.size());
    return int(std::count(m_bytes.begin(), m_bytes.begin() + end, '\n')) + 1;
}

int XmlSource::lineOfTreeOffset(std::ptrdiff_t offset) const
{
    if (m_charset == Charset::Cp1251)
        return lineOfByte(offset);
    // The characters whose tree bytes start before the offset.
    qsizetype at = 0;
    for (qsizetype position = 0; at < m_bytes.size() && position < offset;) {
        const Utf8Character c = utf8CharacterAt(m_bytes, at);
        position += treeWidth(c);
        at += c.length;
    }
    return lineOfByte(at);
}

} // namespace vorn::xmldetail

#include "platform/xml/XmlSource.h"

#include "platform/text/Codepage.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

namespace vorn::xmldetail {
namespace {

// A Windows-1251 byte as UTF-8; `bytes` is padded so that every entry copies as three.
struct Utf8Char {
    std::array<char, 3> bytes{};
    int width = 1;
};

using Cp1251Table = std::array<Utf8Char, 256>;

// The same characters decode() gives, so that the page's unused 0x98 stays what it was.
Cp1251Table makeCp1251Table()
{
    Cp1251Table table;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QByteArray utf8 = decode(QByteArrayView(&byte, 1), Codepage::Cp1251).toUtf8();
        std::copy(utf8.cbegin(), utf8.cend(), table[b].bytes.begin());
        table[b].width = int(utf8.size());
    }
    return table;
}

const Cp1251Table& cp1251Table()
{
    static const Cp1251Table table = makeCp1251Table();
    return table;
}

} // namespace

XmlSource::XmlSource(QByteArrayView bytes, Charset charset) : m_bytes(bytes), m_charset(charset)
{
    if (charset == Charset::Utf8) {
        m_utf8Size = bytes.size();
        return;
    }
    const Cp1251Table& table = cp1251Table();
    qsizetype size = 0;
    for (const char c : bytes)
        size += table[uchar(c)].width;
    m_utf8Size = size;
}

int XmlSource::widthAt(qsizetype at) const
{
    return m_charset == Charset::Utf8 ? 1 : cp1251Table()[uchar(m_bytes[at])].width;
}

void XmlSource::writeUtf8(char* out) const
{
    if (m_charset == Charset::Utf8) {
        if (!m_bytes.isEmpty())
            std::memcpy(out, m_bytes.data(), size_t(m_bytes.size()));
        return;
    }
    const Cp1251Table& table = cp1251Table();
    for (const char c : m_bytes) {
        const auto b = uchar(c);
        if (b < 0x80) {
            *out++ = c;
            continue;
        }
        const Utf8Char& u = table[b];
        std::memcpy(out, u.bytes.data(), 3);
        out += u.width;
    }
}

QByteArray XmlSource::utf8(qsizetype from, qsizetype to) const
{
    const XmlSource part(m_bytes.sliced(from, to - from), m_charset);
    if (m_charset == Charset::Utf8)
        return part.bytes().toByteArray();
    QByteArray text(part.utf8Size() + kSlack, Qt::Uninitialized);
    part.writeUtf8(text.data());
    text.chop(kSlack);
    return text;
}

int XmlSource::lineOfByte(qsizetype at) const
{
    const qsizetype end = std::clamp<qsizetype>(at, 0, m_bytes.size());
    return int(std::count(m_bytes.begin(), m_bytes.begin() + end, '\n')) + 1;
}

int XmlSource::lineOfUtf8(std::ptrdiff_t offset) const
{
    if (m_charset == Charset::Utf8)
        return lineOfByte(offset);
    // The bytes whose UTF-8 starts before the offset.
    qsizetype at = 0;
    for (qsizetype position = 0; at < m_bytes.size() && position < offset; ++at)
        position += widthAt(at);
    return lineOfByte(at);
}

} // namespace vorn::xmldetail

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

bool isControl(char c)
{
    return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

} // namespace

XmlSource::XmlSource(QByteArrayView bytes, Charset charset) : m_bytes(bytes), m_charset(charset) {}

void XmlSource::writeUtf8(char* out)
{
    m_firstControl = -1;
    if (m_charset == Charset::Utf8) {
        if (!m_bytes.isEmpty())
            std::memcpy(out, m_bytes.data(), size_t(m_bytes.size()));
        m_utf8Size = m_bytes.size();
        const auto control = std::find_if(m_bytes.begin(), m_bytes.end(), isControl);
        if (control != m_bytes.end())
            m_firstControl = control - m_bytes.begin();
        return;
    }
    const char* const start = out;
    const Cp1251Table& table = cp1251Table();
    for (qsizetype i = 0; i < m_bytes.size(); ++i) {
        const char c = m_bytes[i];
        const auto b = uchar(c);
        if (b < 0x80) {
            if (b < 0x20 && m_firstControl < 0 && isControl(c))
                m_firstControl = i;
            *out++ = c;
            continue;
        }
        const Utf8Char& u = table[b];
        std::memcpy(out, u.bytes.data(), 3);
        out += u.width;
    }
    m_utf8Size = out - start;
}

int XmlSource::widthAt(qsizetype at) const
{
    return m_charset == Charset::Utf8 ? 1 : cp1251Table()[uchar(m_bytes[at])].width;
}

QByteArray XmlSource::utf8(qsizetype from, qsizetype to) const
{
    XmlSource part(m_bytes.sliced(from, to - from), m_charset);
    QByteArray text(part.utf8Capacity(), Qt::Uninitialized);
    part.writeUtf8(text.data());
    text.truncate(part.utf8Size());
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

#pragma once

// The text of a file being read, for XmlReading; not used outside the module.

#include "platform/xml/XmlReading.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

namespace vorn::xmldetail {

// A file's bytes in the charset they are read in, and the same text in UTF-8 as the parser
// takes it. A Windows-1251 byte stands for one to three bytes of UTF-8, so a place in the
// parser's text is found in the file through those widths; UTF-8 is handed over as it is.
class XmlSource {
public:
    XmlSource(QByteArrayView bytes, Charset charset);

    QByteArrayView bytes() const { return m_bytes; }
    Charset charset() const { return m_charset; }
    // The most bytes the text takes in UTF-8.
    qsizetype utf8Capacity() const { return m_charset == Charset::Utf8 ? m_bytes.size() : 3 * m_bytes.size(); }
    // Writes the text in UTF-8 to `out`, which holds utf8Capacity() bytes, in one pass that also
    // measures it and finds its first control character.
    void writeUtf8(char* out);
    // After writeUtf8: the length of the text in UTF-8, and where the first control character
    // XML does not allow (all below 0x20 but tab, line feed and carriage return) stands in
    // the file, -1 when there is none.
    qsizetype utf8Size() const { return m_utf8Size; }
    qsizetype firstControl() const { return m_firstControl; }
    // How many bytes of UTF-8 the byte at `at` of the file becomes.
    int widthAt(qsizetype at) const;
    // The bytes from..to of the file in UTF-8.
    QByteArray utf8(qsizetype from, qsizetype to) const;

    // The line (from 1) of byte `at` of the file; of an offset into the UTF-8 text.
    int lineOfByte(qsizetype at) const;
    int lineOfUtf8(std::ptrdiff_t offset) const;

private:
    QByteArrayView m_bytes;
    Charset m_charset;
    qsizetype m_utf8Size = 0;
    qsizetype m_firstControl = -1;
};

} // namespace vorn::xmldetail

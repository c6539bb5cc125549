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
    // The length of the text in UTF-8.
    qsizetype utf8Size() const { return m_utf8Size; }
    // How many bytes of UTF-8 the byte at `at` of the file becomes.
    int widthAt(qsizetype at) const;
    // Writes the text in UTF-8 to `out`, which holds utf8Size() + kSlack bytes.
    static constexpr qsizetype kSlack = 2;
    void writeUtf8(char* out) const;
    // The bytes from..to of the file in UTF-8.
    QByteArray utf8(qsizetype from, qsizetype to) const;

    // The line (from 1) of byte `at` of the file; of an offset into the UTF-8 text.
    int lineOfByte(qsizetype at) const;
    int lineOfUtf8(std::ptrdiff_t offset) const;

private:
    QByteArrayView m_bytes;
    Charset m_charset;
    qsizetype m_utf8Size = 0;
};

} // namespace vorn::xmldetail

#pragma once

// The text of a file being read, for XmlReading; not used outside the module.

#include "platform/xml/XmlReading.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace vorn::xmldetail {

// A file's bytes in the charset they are read in. The parser reads the tree's text
// (TreeText.h): a Windows-1251 file as it stands, a UTF-8 file made into it, so that a place in
// the parser's text is found in the file through the widths of its characters.
class XmlSource {
public:
    XmlSource(QByteArrayView bytes, Charset charset);

    QByteArrayView bytes() const { return m_bytes; }
    Charset charset() const { return m_charset; }

    // The text of a UTF-8 file as the tree holds it. A byte that begins no character becomes
    // "?": such a file is refused whatever its parse gives.
    QByteArray treeText() const;

    // How many bytes of UTF-8 the character at `at` of the file takes.
    int utf8WidthAt(qsizetype at) const;
    // The bytes from..to of the file as text.
    QString text(qsizetype from, qsizetype to) const;

    // The line (from 1) of byte `at` of the file; of an offset into the tree's text.
    int lineOfByte(qsizetype at) const;
    int lineOfTreeOffset(std::ptrdiff_t offset) const;

private:
    QByteArrayView m_bytes;
    Charset m_charset;
};

// One character of UTF-8 at `at`: its code and length in bytes, or an invalid one of one byte
// where the bytes break UTF-8's rules (overlong forms, surrogates, nothing past U+10FFFF).
struct Utf8Character {
    char32_t code = 0;
    int length = 1;
    bool valid = true;
};
Utf8Character utf8CharacterAt(QByteArrayView bytes, qsizetype at);

} // namespace vorn::xmldetail

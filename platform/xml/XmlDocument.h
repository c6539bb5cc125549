#pragma once

#include "platform/xml/XmlNode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

namespace pugi {
class xml_document;
}

namespace vorn {

// How a document is written.
//   Packet:  the fund's layout: every node on its own line, two blanks of indent per level,
//            CR LF line ends, an element holding only text on one line, an empty element
//            as a start and an end tag.
//   Compact: no line breaks and no indent, an empty element in the short form <x/>.
// Both escape "&", "<" and ">" in text (and the quote and line breaks in attribute values);
// a character that Windows-1251 lacks is written as a character reference &#N;.
enum class XmlStyle { Packet, Compact };

// Whether XML 1.0 allows the character anywhere in a document.
constexpr bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The outcome of a load or a save: empty error text on success, otherwise a message for
// the user that names the file and, for badly formed XML, the line.
struct [[nodiscard]] XmlStatus {
    QString error;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// An XML document held as a tree, text as QString at the interface.
//
// Files are read in Windows-1251, or in UTF-8 when the declaration (or a UTF-8 byte-order
// mark) says so, and written back in the encoding their declaration names. Files from
// outside are read defensively: no DTD is processed and no entity is expanded (a document
// that declares entities is refused), the size and the nesting depth are limited, and what
// XML 1.0 refuses is refused though the parser would read it.
class XmlDocument {
public:
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    static constexpr int kMaxDepth = 256;

    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Starts a new document: the declaration version "1.0", encoding "Windows-1251", and
    // one empty root element, which is returned.
    XmlNode create(const QString& rootName);
    void clear();
    bool isEmpty() const;

    // On failure the document is left empty. Anything but a regular file is refused unopened.
    XmlStatus loadFile(const QString& path);
    // sourceName names the data in error messages.
    XmlStatus loadBytes(QByteArrayView bytes, const QString& sourceName);

    // The document level: the parent of the declaration and the root element.
    XmlNode documentNode() const;
    // The first element at the document level, or the null node.
    XmlNode root() const;

    QString toText(XmlStyle style) const;
    QByteArray toBytes(XmlStyle style) const;
    // Replaces the file as a whole or leaves it untouched.
    XmlStatus saveFile(const QString& path, XmlStyle style) const;

private:
    XmlStatus load(QByteArray bytes, const QString& sourceName, const std::function<QByteArray()>& again);

    QByteArray m_text; // the file read: the tree's names and values lie in it, so it goes last
    std::unique_ptr<pugi::xml_document> m_doc;
    bool m_byteOrderMark = false;
};

} // namespace vorn

#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace vorn {

namespace xmldetail {
class XmlStream;
}

// An element of an XmlStreamWriter, a handle as XmlNode is one of an XmlDocument. Children
// go into an element while it is open; it closes once an element is appended to its parent
// or to any element above. Using a closed element is a fault of the caller
// (std::logic_error): the bytes before it are written already.
class XmlStreamElement {
public:
    XmlStreamElement() = default;

    // A new last child; with a text it is complete at once and takes no children.
    XmlStreamElement append(QStringView name, QStringView text = {}) const;
    // A value is written once, as it comes, so this is append: nothing is searched.
    XmlStreamElement setOrAppend(QStringView name, QStringView text) const { return append(name, text); }
    // Only before the element's first child.
    void appendAttribute(QStringView name, QStringView value) const;
    // The children appended so far.
    int childCount() const;
    // Says whom or what the element is about ("Иванов Иван, СНИЛС ..."), so that a fault in
    // a value inside it, before or after, can be told about it.
    void describe(const QString& subject) const;

private:
    friend class xmldetail::XmlStream;
    XmlStreamElement(xmldetail::XmlStream* stream, std::size_t depth, quint64 serial)
        : m_stream(stream), m_depth(depth), m_serial(serial)
    {
    }

    xmldetail::XmlStream* m_stream = nullptr;
    std::size_t m_depth = 0;
    quint64 m_serial = 0;
};

// The first value written with a character a packet may not hold: a C0 control (U+0000, the
// tab and the line breaks too) or DEL, which would reach the fund as part of a name or a
// number, and what XML 1.0 does not allow: U+FFFE, U+FFFF or a lone surrogate half.
struct XmlValueFault {
    QStringList path;      // the names of the elements from the root to the value's element
    QString attribute;     // the attribute's name when the value is an attribute's
    char32_t character = 0;
    QString subject;       // as the innermost described element around the value says
    int subjectDepth = -1; // that element's place in the path, -1 when none is described
};

// A Windows-1251 XML document written front to back straight into its bytes, without a
// tree: the same bytes that XmlDocument::toBytes(XmlStyle::Packet) gives for a document
// built with the same calls (the layout and the character references of that style, a text
// or name cut at a U+0000 as the tree cuts it, a character Windows-1251 lacks in a name as
// "?"). For documents written once and whole, as packet files are. Its elements stay valid
// when the writer is moved.
class XmlStreamWriter {
public:
    XmlStreamWriter();
    ~XmlStreamWriter();
    XmlStreamWriter(XmlStreamWriter&&) noexcept;
    XmlStreamWriter& operator=(XmlStreamWriter&&) noexcept;

    // Starts the document anew: the declaration (version "1.0", encoding "Windows-1251") and
    // the root element, which is returned.
    XmlStreamElement create(QStringView rootName);

    // The document with every element still open closed.
    QByteArray toBytes() const;
    // The bytes are written as before, so a document with a fault is no XML file: a caller
    // saving it as one asks here first.
    const std::optional<XmlValueFault>& fault() const;
    // Replaces the file as a whole with toBytes(), or leaves it untouched.
    XmlStatus saveFile(const QString& path) const;

private:
    std::unique_ptr<xmldetail::XmlStream> m_stream;
};

} // namespace vorn

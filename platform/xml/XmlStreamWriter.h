#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QStringView>

#include <memory>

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
    // Replaces the file as a whole with toBytes(), or leaves it untouched.
    XmlStatus saveFile(const QString& path) const;

private:
    std::unique_ptr<xmldetail::XmlStream> m_stream;
};

} // namespace vorn

#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

namespace {

// Touches every node the way readers and the tree window do.
void walk(const XmlNode& node)
{
    for (const XmlNode& child : node.children()) {
        (void)child.name();
        (void)child.text();
        for (int i = 0; i < child.attributeCount(); ++i)
            (void)child.attributeValue(i);
        walk(child);
    }
}

// Any text set as a value is written (with &#N; for what the file's code page lacks, and
// for line ends in attributes) and read back unchanged. A NUL, which no XML file holds,
// is left out.
void valuesRoundTrip(QByteArrayView bytes)
{
    const QString value = QString::fromUtf8(bytes).remove(QChar(0));
    for (const char* encoding : {"Windows-1251", "UTF-8"}) {
        XmlDocument doc;
        XmlNode root = doc.create(QStringLiteral("r"));
        doc.documentNode().childAt(0).setAttribute(QStringLiteral("encoding"), QString::fromLatin1(encoding));
        root.setAttribute(QStringLiteral("v"), value);
        root.append(QStringLiteral("t")).setText(value);
        XmlDocument again;
        if (!again.loadBytes(doc.toBytes(XmlStyle::Packet), QStringLiteral("values.xml")))
            std::abort();
        if (again.root().attribute(QStringLiteral("v")) != value || again.root().child(QStringLiteral("t")).text() != value)
            std::abort();
    }
}

} // namespace

// Whatever a file holds, reading it either fails cleanly or gives a document that writes
// out and reads back to the very same bytes. Whatever text a value holds, it comes back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XmlDocument doc;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    valuesRoundTrip(bytes);
    if (!doc.loadBytes(bytes, QStringLiteral("fuzz.xml")))
        return 0;
    walk(doc.documentNode());
    (void)doc.root().find(QStringLiteral("ПачкаВходящихДокументов"), Qt::CaseInsensitive);
    (void)doc.toBytes(XmlStyle::Compact);

    const QByteArray written = doc.toBytes(XmlStyle::Packet);
    XmlDocument again;
    if (!again.loadBytes(written, QStringLiteral("again.xml")))
        std::abort();
    if (again.toBytes(XmlStyle::Packet) != written)
        std::abort();
    return 0;
}

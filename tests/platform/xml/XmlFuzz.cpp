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

} // namespace

// Whatever a file holds, reading it either fails cleanly or gives a document that writes
// out and reads back to the very same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XmlDocument doc;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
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

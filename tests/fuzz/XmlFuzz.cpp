#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// What XML 1.0 lets a document hold, as text or as a character reference.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Any text set as a value is written (with &#N; for what the file's code page lacks, and
// for line ends in attributes) and read back unchanged. Characters no XML file holds are
// left out.
void valuesRoundTrip(QByteArrayView bytes)
{
    QString value;
    for (const char32_t c : QString::fromUtf8(bytes).toUcs4()) {
        if (isXmlChar(c))
            value += QChar::fromUcs4(c);
    }
    for (const char* encoding : {"Windows-1251", "UTF-8"}) {
        XmlDocument doc;
        XmlNode root = doc.create(QStringLiteral("r"));
        doc.documentNode().childAt(0).setAttribute(QStringLiteral("encoding"), QString::fromLatin1(encoding));
        root.setAttribute(QStringLiteral("v"), value);
        root.append(QStringLiteral("t")).setText(value);
        // The bytes of a Windows-1251 file are its text encoded.
        if (std::strcmp(encoding, "Windows-1251") == 0
            && doc.toBytes(XmlStyle::Packet) != encode(doc.toText(XmlStyle::Packet), Codepage::Cp1251))
            std::abort();
        XmlDocument again;
        if (!again.loadBytes(doc.toBytes(XmlStyle::Packet), QStringLiteral("values.xml")))
            std::abort();
        if (again.root().attribute(QStringLiteral("v")) != value || again.root().child(QStringLiteral("t")).text() != value)
            std::abort();
    }
}

// Numbers written as character references (&#N; or &#xN;, of any width) read back as the
// characters they name, in text and in attributes; a file with one that names what XML 1.0
// forbids (0, a control character, a surrogate, past Unicode) is refused. Nothing is cut or
// turned into another character, a U+FEFF first included.
void referencesRoundTrip(QByteArrayView bytes)
{
    QByteArray references;
    QString expected;
    bool valid = true;
    while (!bytes.isEmpty()) {
        const auto flags = static_cast<std::uint8_t>(bytes.front());
        const qsizetype width = (flags & 2) ? 8 : 3;
        if (bytes.size() < 1 + width)
            break;
        std::uint64_t number = 0;
        for (qsizetype i = 0; i < width; ++i)
            number = number << 8 | static_cast<std::uint8_t>(bytes[1 + i]);
        bytes = bytes.sliced(1 + width);
        const bool hex = flags & 1;
        references += QByteArray(hex ? "&#x" : "&#") + ((flags & 4) ? "00" : "")
                      + QByteArray::number(static_cast<qulonglong>(number), hex ? 16 : 10) + ';';
        if (number > 0x10FFFF || !isXmlChar(static_cast<char32_t>(number)))
            valid = false;
        else
            expected += QChar::fromUcs4(static_cast<char32_t>(number)); // QString::fromUcs4 drops a first U+FEFF
    }
    XmlDocument doc;
    const bool read = doc.loadBytes("<r a=\"" + references + "\">" + references + "</r>", QStringLiteral("refs.xml")).ok();
    if (read != valid || (read && (doc.root().text() != expected || doc.root().attribute(QStringLiteral("a")) != expected)))
        std::abort();
}

} // namespace

// Whatever a file holds, reading it either fails cleanly or gives a document that writes
// out and reads back to the very same bytes. Whatever text a value holds, and whatever
// number a character reference gives, comes back as it was or is refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XmlDocument doc;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    valuesRoundTrip(bytes);
    referencesRoundTrip(bytes);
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

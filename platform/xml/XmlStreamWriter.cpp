#include "platform/xml/XmlStreamWriter.h"

#include "platform/text/Codepage.h"
#include "platform/xml/XmlWriting.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn {
namespace {

enum class Context { Name, Text, Attribute };

constexpr char kLineEnd[] = "\r\n";

// The Windows-1251 byte of every character the page has above ASCII, 0 for the others: a
// table as long as the highest such character.
const std::vector<unsigned char>& cp1251Bytes()
{
    static const std::vector<unsigned char> table = [] {
        QByteArray high(128, Qt::Uninitialized);
        for (int b = 0; b < 128; ++b)
            high[b] = static_cast<char>(0x80 + b);
        const QString characters = decode(high, Codepage::Cp1251);
        char16_t last = 0;
        for (const QChar c : characters)
            last = std::max(last, c.unicode());
        std::vector<unsigned char> bytes(std::size_t(last) + 1, 0);
        for (int b = 0; b < 128; ++b)
            bytes[characters[b].unicode()] = static_cast<unsigned char>(0x80 + b);
        bytes[0x0098] = 0; // the page's unused byte is no character to an XML reader
        return bytes;
    }();
    return table;
}

void appendReference(std::string& out, char32_t c)
{
    out += "&#";
    out += std::to_string(static_cast<unsigned>(c));
    out += ';';
}

// XML allows a tab and line breaks in a value, but a packet's value with one is no value the
// fund reads as it was meant, and its checker refuses the other controls and DEL.
bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The byte of a character that goes as one byte in the context, 0 for one that needs more
// care: a markup character, a character the page lacks, a surrogate, U+0000.
unsigned char plainByte(char16_t c, Context context, const std::vector<unsigned char>& table)
{
    if (c >= 0x0410 && c <= 0x044F) // А to я, the bulk of a packet
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    if (c >= 0x80)
        return c < table.size() ? table[c] : 0;
    if (isControl(c))
        return 0; // U+0000 and the controls, which a value may not hold
    switch (c) {
    case u'&':
    case u'<':
    case u'>':
        return context == Context::Name ? static_cast<unsigned char>(c) : 0;
    case u'"':
        return context == Context::Attribute ? 0 : static_cast<unsigned char>(c);
    default:
        return static_cast<unsigned char>(c);
    }
}

// Names go as they are; a text and an attribute value escape the markup characters (the
// value also its quote, tabs and line ends, which a reader would turn into blanks). What
// the page lacks is a character reference in a text or value and "?" in a name. A U+0000
// ends the text, as it ends the parser's string in the tree. Returns the first character
// of a text or value that a packet may not hold (a control, or what XML does not allow); it
// is written as the tree writes it.
std::optional<char32_t> appendEncoded(std::string& out, QStringView text, Context context)
{
    std::optional<char32_t> forbidden;
    const auto forbid = [&](char32_t c) {
        if (context != Context::Name && !forbidden)
            forbidden = c;
    };
    const std::vector<unsigned char>& table = cp1251Bytes();
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    // A byte a character, written in place, up to the first that needs more care.
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size));
    char* to = out.data() + start;
    qsizetype plain = 0;
    for (; plain < size; ++plain) {
        const unsigned char b = plainByte(chars[plain], context, table);
        if (b == 0)
            break;
        *to++ = static_cast<char>(b);
    }
    out.resize(start + static_cast<std::size_t>(plain));
    for (qsizetype i = plain; i < size; ++i) {
        const char16_t c = chars[i];
        if (c >= 0x0410 && c <= 0x044F) { // А to я, the bulk of a packet
            out += static_cast<char>(0xC0 + (c - 0x0410));
            continue;
        }
        if (c < 0x80) {
            if (isControl(c))
                forbid(c);
            if (c == 0)
                return forbidden;
            if (context != Context::Name) {
                switch (c) {
                case u'&': out += "&amp;"; continue;
                case u'<': out += "&lt;"; continue;
                case u'>': out += "&gt;"; continue;
                default: break;
                }
            }
            if (context == Context::Attribute) {
                switch (c) {
                case u'"': out += "&quot;"; continue;
                case u'\t':
                case u'\n':
                case u'\r': appendReference(out, c); continue;
                default: break;
                }
            }
            out += static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            if (context == Context::Name)
                out += "??";
            else
                appendReference(out, QChar::surrogateToUcs4(c, chars[i + 1]));
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c)) { // a lone half has no character at all
            forbid(c);
            out += '?';
            continue;
        }
        if (c == 0xFFFE || c == 0xFFFF)
            forbid(c);
        const unsigned char b = c < table.size() ? table[c] : 0;
        if (b != 0)
            out += static_cast<char>(b);
        else if (context == Context::Name)
            out += '?';
        else
            appendReference(out, c);
    }
    return forbidden;
}

void appendIndent(std::string& out, std::size_t depth)
{
    out.append(2 * depth, ' ');
}

} // namespace

namespace xmldetail {

// The bytes written so far and the elements whose end tags are still to come.
class XmlStream {
public:
    XmlStreamElement create(QStringView rootName);
    QByteArray toBytes() const;
    // The bytes written so far and the end tags to come, without a copy of them all.
    XmlStatus saveFile(const QString& path) const;
    XmlStreamElement append(const XmlStreamElement& parent, QStringView name, QStringView text);
    void appendAttribute(const XmlStreamElement& element, QStringView name, QStringView value);
    int childCount(const XmlStreamElement& element) const;
    void describe(const XmlStreamElement& element, const QString& subject);
    const std::optional<XmlValueFault>& fault() const { return m_fault; }

private:
    struct Open {
        quint64 serial;
        std::size_t nameAt; // where its name's bytes stand in the output
        std::size_t nameSize;
        int children;
        bool startTagOpen; // no child yet: the start tag still takes attributes
        QString subject;
    };

    const Open& openElement(const XmlStreamElement& element) const;
    std::string endTags() const; // of every element still open, innermost first
    void closeBelow(std::size_t depth);
    void closeStartTag(Open& element);
    void writeEndTag(std::string& out, const Open& element, std::size_t depth) const;
    void appendEndTag(std::string& out, const Open& element) const;
    void startTag(std::size_t depth, QStringView name);
    // Notes the first fault; the value's element is the innermost open one.
    void noteFault(char32_t character, QStringView attribute);

    std::string m_out;
    std::vector<Open> m_open; // the root first
    quint64 m_lastSerial = 0;
    std::optional<XmlValueFault> m_fault;
    std::vector<quint64> m_faultSerials; // of the elements on the fault's path
};

} // namespace xmldetail

XmlStreamElement XmlStreamElement::append(QStringView name, QStringView text) const
{
    if (m_stream == nullptr)
        throw std::logic_error("an XML element appended to no element");
    return m_stream->append(*this, name, text);
}

void XmlStreamElement::appendAttribute(QStringView name, QStringView value) const
{
    if (m_stream == nullptr)
        throw std::logic_error("an XML attribute given to no element");
    m_stream->appendAttribute(*this, name, value);
}

void XmlStreamElement::describe(const QString& subject) const
{
    if (m_stream == nullptr)
        throw std::logic_error("no XML element described");
    m_stream->describe(*this, subject);
}

int XmlStreamElement::childCount() const
{
    if (m_stream == nullptr)
        throw std::logic_error("the children of no XML element counted");
    return m_stream->childCount(*this);
}

XmlStreamWriter::XmlStreamWriter() : m_stream(std::make_unique<xmldetail::XmlStream>()) {}
XmlStreamWriter::~XmlStreamWriter() = default;
XmlStreamWriter::XmlStreamWriter(XmlStreamWriter&&) noexcept = default;
XmlStreamWriter& XmlStreamWriter::operator=(XmlStreamWriter&&) noexcept = default;

XmlStreamElement XmlStreamWriter::create(QStringView rootName)
{
    return m_stream->create(rootName);
}

QByteArray XmlStreamWriter::toBytes() const
{
    return m_stream->toBytes();
}

XmlStatus XmlStreamWriter::saveFile(const QString& path) const
{
    return m_stream->saveFile(path);
}

const std::optional<XmlValueFault>& XmlStreamWriter::fault() const
{
    return m_stream->fault();
}

namespace xmldetail {

XmlStreamElement XmlStream::create(QStringView rootName)
{
    m_out.clear();
    m_open.clear();
    m_fault.reset();
    m_faultSerials.clear();
    m_out += "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>";
    m_out += kLineEnd;
    startTag(0, rootName);
    return {this, 0, m_lastSerial};
}

std::string XmlStream::endTags() const
{
    std::string tail;
    for (std::size_t depth = m_open.size(); depth-- > 0;)
        writeEndTag(tail, m_open[depth], depth);
    return tail;
}

XmlStatus XmlStream::saveFile(const QString& path) const
{
    const std::string tail = endTags();
    return saveBytes(path, {QByteArrayView(m_out.data(), static_cast<qsizetype>(m_out.size())),
                            QByteArrayView(tail.data(), static_cast<qsizetype>(tail.size()))});
}

QByteArray XmlStream::toBytes() const
{
    const std::string tail = endTags();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(m_out.size() + tail.size()));
    bytes.append(m_out.data(), static_cast<qsizetype>(m_out.size()));
    bytes.append(tail.data(), static_cast<qsizetype>(tail.size()));
    return bytes;
}

XmlStreamElement XmlStream::append(const XmlStreamElement& parent, QStringView name, QStringView text)
{
    openElement(parent);
    closeBelow(parent.m_depth);
    Open& open = m_open.back();
    closeStartTag(open);
    ++open.children;
    const std::size_t depth = parent.m_depth + 1;
    startTag(depth, name);
    if (text.isEmpty())
        return {this, depth, m_lastSerial};
    // A value element is whole at once.
    m_out += '>';
    if (const std::optional<char32_t> forbidden = appendEncoded(m_out, text, Context::Text))
        noteFault(*forbidden, {});
    const Open value = m_open.back();
    m_open.pop_back();
    appendEndTag(m_out, value);
    return {this, depth, value.serial};
}

void XmlStream::appendAttribute(const XmlStreamElement& element, QStringView name, QStringView value)
{
    const Open& open = openElement(element);
    if (element.m_depth + 1 != m_open.size() || !open.startTagOpen)
        throw std::logic_error("an XML attribute after the element's children");
    m_out += ' ';
    appendEncoded(m_out, name, Context::Name);
    m_out += "=\"";
    if (const std::optional<char32_t> forbidden = appendEncoded(m_out, value, Context::Attribute))
        noteFault(*forbidden, name);
    m_out += '"';
}

void XmlStream::noteFault(char32_t character, QStringView attribute)
{
    if (m_fault)
        return;
    XmlValueFault fault;
    fault.attribute = attribute.toString();
    fault.character = character;
    for (std::size_t depth = 0; depth < m_open.size(); ++depth) {
        const Open& open = m_open[depth];
        fault.path.append(decode(QByteArrayView(m_out.data() + open.nameAt, qsizetype(open.nameSize)),
                                 Codepage::Cp1251));
        m_faultSerials.push_back(open.serial);
        if (!open.subject.isEmpty()) {
            fault.subject = open.subject;
            fault.subjectDepth = int(depth);
        }
    }
    m_fault = std::move(fault);
}

void XmlStream::describe(const XmlStreamElement& element, const QString& subject)
{
    openElement(element);
    m_open[element.m_depth].subject = subject;
    // An element described after the fault inside it still names its subject.
    const std::size_t depth = element.m_depth;
    if (m_fault && int(depth) > m_fault->subjectDepth && depth < m_faultSerials.size()
        && m_faultSerials[depth] == element.m_serial) {
        m_fault->subject = subject;
        m_fault->subjectDepth = int(depth);
    }
}

int XmlStream::childCount(const XmlStreamElement& element) const
{
    return openElement(element).children;
}

const XmlStream::Open& XmlStream::openElement(const XmlStreamElement& element) const
{
    if (element.m_stream != this || element.m_depth >= m_open.size()
        || m_open[element.m_depth].serial != element.m_serial)
        throw std::logic_error("an XML element used after it was closed");
    return m_open[element.m_depth];
}

void XmlStream::closeBelow(std::size_t depth)
{
    while (m_open.size() > depth + 1) {
        writeEndTag(m_out, m_open.back(), m_open.size() - 1);
        m_open.pop_back();
    }
}

void XmlStream::closeStartTag(Open& element)
{
    if (!element.startTagOpen)
        return;
    m_out += '>';
    m_out += kLineEnd;
    element.startTagOpen = false;
}

// An element without children ends on its start tag's line; one with children on a line of
// its own at its depth.
void XmlStream::writeEndTag(std::string& out, const Open& element, std::size_t depth) const
{
    if (element.startTagOpen)
        out += '>';
    else
        appendIndent(out, depth);
    appendEndTag(out, element);
}

void XmlStream::appendEndTag(std::string& out, const Open& element) const
{
    out += "</";
    // The name as the start tag wrote it; the output may move as it grows.
    const std::size_t at = out.size();
    out.resize(at + element.nameSize);
    std::memcpy(out.data() + at, m_out.data() + element.nameAt, element.nameSize);
    out += '>';
    out += kLineEnd;
}

void XmlStream::startTag(std::size_t depth, QStringView name)
{
    appendIndent(m_out, depth);
    m_out += '<';
    const std::size_t nameAt = m_out.size();
    appendEncoded(m_out, name, Context::Name);
    m_open.push_back({++m_lastSerial, nameAt, m_out.size() - nameAt, 0, true, {}});
}

} // namespace xmldetail
} // namespace vorn

#include "platform/xml/XmlWriting.h"

#include "platform/text/Codepage.h"
#include "platform/xml/Utf8.h"

#include <pugixml.hpp>

using namespace Qt::StringLiterals;

namespace vorn::xmldetail {
namespace {

bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool holdsText(const pugi::xml_node& element)
{
    for (const pugi::xml_node& child : element.children()) {
        if (isText(child))
            return true;
    }
    return false;
}

bool inWindows1251(char32_t c)
{
    if (c < 0x80 || (c >= 0x0410 && c <= 0x044F))
        return true;
    if (c > 0xFFFF)
        return false;
    const QChar qc(static_cast<char16_t>(c));
    return isEncodable(QStringView(&qc, 1), Codepage::Cp1251);
}

class Serialiser {
public:
    Serialiser(XmlStyle style, Charset charset)
        : m_readable(style == XmlStyle::Packet), m_referencesForMissing(charset == Charset::Cp1251)
    {
    }

    QString run(const pugi::xml_node& document)
    {
        for (const pugi::xml_node& node : document.children()) {
            if (m_readable)
                writeLine(node, 0);
            else
                writeInline(node);
        }
        return std::move(m_out);
    }

private:
    enum class Context { Text, Attribute };

    // The node starting on its own line; an element that holds only child nodes gets
    // them on lines of their own one level deeper.
    void writeLine(const pugi::xml_node& node, int depth)
    {
        indent(depth);
        if (node.type() == pugi::node_element && node.first_child() && !holdsText(node)) {
            writeStartTag(node, false);
            m_out.append(u"\r\n"_s);
            for (const pugi::xml_node& child : node.children())
                writeLine(child, depth + 1);
            indent(depth);
            writeEndTag(node);
        } else {
            // Text is never re-indented: layout inside it would change the value.
            writeInline(node);
        }
        m_out.append(u"\r\n"_s);
    }

    void indent(int depth) { m_out.append(QString(2 * qsizetype(depth), u' ')); }

    void writeInline(const pugi::xml_node& node)
    {
        switch (node.type()) {
        case pugi::node_element:
            if (!node.first_child() && !m_readable) {
                writeStartTag(node, true);
                return;
            }
            writeStartTag(node, false);
            for (const pugi::xml_node& child : node.children())
                writeInline(child);
            writeEndTag(node);
            return;
        case pugi::node_pcdata:
            appendEscaped(fromUtf8(node.value()), Context::Text);
            return;
        case pugi::node_cdata:
            m_out.append(u"<![CDATA["_s + fromUtf8(node.value()) + u"]]>"_s);
            return;
        case pugi::node_comment:
            m_out.append(u"<!--"_s + fromUtf8(node.value()) + u"-->"_s);
            return;
        case pugi::node_declaration:
            m_out.append(u"<?"_s + fromUtf8(node.name()));
            appendAttributes(node);
            m_out.append(u"?>"_s);
            return;
        case pugi::node_pi:
            m_out.append(u"<?"_s + fromUtf8(node.name()));
            if (*node.value())
                m_out.append(u' ' + fromUtf8(node.value()));
            m_out.append(u"?>"_s);
            return;
        case pugi::node_doctype:
            m_out.append(u"<!DOCTYPE "_s + fromUtf8(node.value()) + u'>');
            return;
        case pugi::node_document:
        case pugi::node_null:
            return;
        }
    }

    void writeStartTag(const pugi::xml_node& element, bool empty)
    {
        m_out.append(u'<' + fromUtf8(element.name()));
        appendAttributes(element);
        m_out.append(empty ? u"/>"_s : u">"_s);
    }

    void writeEndTag(const pugi::xml_node& element)
    {
        m_out.append(u"</"_s + fromUtf8(element.name()) + u'>');
    }

    void appendAttributes(const pugi::xml_node& node)
    {
        for (const pugi::xml_attribute& a : node.attributes()) {
            m_out.append(u' ' + fromUtf8(a.name()) + u"=\""_s);
            appendEscaped(fromUtf8(a.value()), Context::Attribute);
            m_out.append(u'"');
        }
    }

    void appendEscaped(const QString& text, Context context)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            appendEscaped(c, context);
        }
    }

    void appendEscaped(char32_t c, Context context)
    {
        switch (c) {
        case U'&': m_out.append(u"&amp;"_s); return;
        case U'<': m_out.append(u"&lt;"_s); return;
        case U'>': m_out.append(u"&gt;"_s); return;
        default: break;
        }
        // An attribute value is delimited by quotes, and the reader turns raw line ends
        // and tabs in it into blanks.
        if (context == Context::Attribute) {
            switch (c) {
            case U'"': m_out.append(u"&quot;"_s); return;
            case U'\t':
            case U'\n':
            case U'\r': appendReference(c); return;
            default: break;
            }
        }
        if (m_referencesForMissing && !inWindows1251(c))
            appendReference(c);
        else
            m_out.append(QChar::fromUcs4(c));
    }

    void appendReference(char32_t c)
    {
        m_out.append(u"&#"_s + QString::number(static_cast<uint>(c)) + u';');
    }

    const bool m_readable;
    const bool m_referencesForMissing;
    QString m_out;
};

} // namespace

QString serialise(const pugi::xml_node& document, XmlStyle style, Charset charset)
{
    return Serialiser(style, charset).run(document);
}

} // namespace vorn::xmldetail

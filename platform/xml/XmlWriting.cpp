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
        : readable_(style == XmlStyle::Packet), referencesForMissing_(charset == Charset::Cp1251)
    {
    }

    QString run(const pugi::xml_node& document)
    {
        for (const pugi::xml_node& node : document.children()) {
            if (readable_)
                writeLine(node, 0);
            else
                writeInline(node);
        }
        return std::move(out_);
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
            out_.append(u"\r\n"_s);
            for (const pugi::xml_node& child : node.children())
                writeLine(child, depth + 1);
            indent(depth);
            writeEndTag(node);
        } else {
            // Text is never re-indented: layout inside it would change the value.
            writeInline(node);
        }
        out_.append(u"\r\n"_s);
    }

    void indent(int depth) { out_.append(QString(2 * qsizetype(depth), u' ')); }

    void writeInline(const pugi::xml_node& node)
    {
        switch (node.type()) {
        case pugi::node_element:
            if (!node.first_child() && !readable_) {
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
            out_.append(u"<![CDATA["_s + fromUtf8(node.value()) + u"]]>"_s);
            return;
        case pugi::node_comment:
            out_.append(u"<!--"_s + fromUtf8(node.value()) + u"-->"_s);
            return;
        case pugi::node_declaration:
            out_.append(u"<?"_s + fromUtf8(node.name()));
            appendAttributes(node);
            out_.append(u"?>"_s);
            return;
        case pugi::node_pi:
            out_.append(u"<?"_s + fromUtf8(node.name()));
            if (*node.value())
                out_.append(u' ' + fromUtf8(node.value()));
            out_.append(u"?>"_s);
            return;
        case pugi::node_doctype:
            out_.append(u"<!DOCTYPE "_s + fromUtf8(node.value()) + u'>');
            return;
        case pugi::node_document:
        case pugi::node_null:
            return;
        }
    }

    void writeStartTag(const pugi::xml_node& element, bool empty)
    {
        out_.append(u'<' + fromUtf8(element.name()));
        appendAttributes(element);
        out_.append(empty ? u"/>"_s : u">"_s);
    }

    void writeEndTag(const pugi::xml_node& element)
    {
        out_.append(u"</"_s + fromUtf8(element.name()) + u'>');
    }

    void appendAttributes(const pugi::xml_node& node)
    {
        for (const pugi::xml_attribute& a : node.attributes()) {
            out_.append(u' ' + fromUtf8(a.name()) + u"=\""_s);
            appendEscaped(fromUtf8(a.value()), Context::Attribute);
            out_.append(u'"');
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
        case U'&': out_.append(u"&amp;"_s); return;
        case U'<': out_.append(u"&lt;"_s); return;
        case U'>': out_.append(u"&gt;"_s); return;
        default: break;
        }
        // An attribute value is delimited by quotes, and the reader turns raw line ends
        // and tabs in it into blanks.
        if (context == Context::Attribute) {
            switch (c) {
            case U'"': out_.append(u"&quot;"_s); return;
            case U'\t':
            case U'\n':
            case U'\r': appendReference(c); return;
            default: break;
            }
        }
        if (referencesForMissing_ && !inWindows1251(c))
            appendReference(c);
        else
            out_.append(QChar::fromUcs4(c));
    }

    void appendReference(char32_t c)
    {
        out_.append(u"&#"_s + QString::number(static_cast<uint>(c)) + u';');
    }

    const bool readable_;
    const bool referencesForMissing_;
    QString out_;
};

} // namespace

QString serialise(const pugi::xml_node& document, XmlStyle style, Charset charset)
{
    return Serialiser(style, charset).run(document);
}

} // namespace vorn::xmldetail

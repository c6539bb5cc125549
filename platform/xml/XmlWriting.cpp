#include "platform/xml/XmlWriting.h"

#include "platform/files/AtomicFile.h"
#include "platform/text/Codepage.h"
#include "platform/xml/TreeText.h"

#include <pugixml.hpp>

#include <QDir>
#include <algorithm>
#include <cstring>
#include <string>

using namespace Qt::StringLiterals;

namespace vorn::xmldetail {
namespace {

bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Text the parser put in the element itself, before its children.
bool holdsOwnText(const pugi::xml_node& element)
{
    return *element.value() != '\0';
}

bool holdsText(const pugi::xml_node& element)
{
    if (holdsOwnText(element))
        return true;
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
    // The page's unused byte 0x98 is no character to an XML reader.
    if (c > 0xFFFF || c == 0x0098)
        return false;
    const QChar qc(static_cast<char16_t>(c));
    return isEncodable(QStringView(&qc, 1), Codepage::Cp1251);
}

enum class Context { Text, Attribute };

// Characters written as they are, without a look at the code page: printable ASCII but the
// markup characters, and the Russian letters.
bool isPlain(char16_t c, Context context)
{
    if (c >= 0x0410 && c <= 0x044F)
        return true;
    if (c >= 0x80 || c == u'&' || c == u'<' || c == u'>')
        return false;
    return context == Context::Text || (c != u'"' && c != u'\t' && c != u'\n' && c != u'\r');
}

// The document as text. Character references stand for what Windows-1251 lacks when the
// document is to be written in it.
class TextOut {
public:
    explicit TextOut(bool referencesForMissing) : m_referencesForMissing(referencesForMissing) {}

    void markup(QLatin1StringView ascii) { m_out.append(ascii); }

    void blanks(qsizetype count)
    {
        static constexpr QLatin1StringView many("                                                                ");
        for (; count > 0; count -= many.size())
            m_out.append(many.first(std::min(count, many.size())));
    }

    // A name or a value that holds no references.
    void raw(const char* text) { m_out.append(fromTree(text, TreeValue::Raw)); }

    // Text or an attribute value, its references resolved and the value escaped again.
    void escaped(const char* text, Context context)
    {
        const QString value = fromTree(text, TreeValue::Escaped);
        escaped(QStringView(value), context);
    }

    QString take() { return std::move(m_out); }

private:
    void escaped(QStringView text, Context context)
    {
        qsizetype plainFrom = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isPlain(text[i].unicode(), context))
                continue;
            m_out.append(text.sliced(plainFrom, i - plainFrom));
            char32_t c = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            escaped(c, context);
            plainFrom = i + 1;
        }
        m_out.append(text.sliced(plainFrom));
    }

    void escaped(char32_t c, Context context)
    {
        switch (c) {
        case U'&': m_out.append(u"&amp;"); return;
        case U'<': m_out.append(u"&lt;"); return;
        case U'>': m_out.append(u"&gt;"); return;
        default: break;
        }
        // An attribute value is delimited by quotes, and the reader turns raw line ends
        // and tabs in it into blanks.
        if (context == Context::Attribute) {
            switch (c) {
            case U'"': m_out.append(u"&quot;"); return;
            case U'\t':
            case U'\n':
            case U'\r': reference(c); return;
            default: break;
            }
        }
        if (m_referencesForMissing && !inWindows1251(c))
            reference(c);
        else
            m_out.append(QChar::fromUcs4(c));
    }

    void reference(char32_t c)
    {
        m_out.append(u"&#");
        m_out.append(QString::number(static_cast<uint>(c)));
        m_out.append(u';');
    }

    const bool m_referencesForMissing;
    QString m_out;
};

// The document as Windows-1251 bytes, exactly as TextOut's text encodes. The tree holds the
// page's bytes, so names and values go out as they lie but for what is escaped or lies outside
// the page, which takes the way through TextOut.
class Cp1251Out {
public:
    void markup(QLatin1StringView ascii) { m_out.append(ascii.data(), static_cast<std::size_t>(ascii.size())); }
    void blanks(qsizetype count) { m_out.append(static_cast<std::size_t>(count), ' '); }

    void raw(const char* text)
    {
        if (std::strchr(text, kOutsidePage) == nullptr) {
            m_out.append(text);
            return;
        }
        TextOut piece(true);
        piece.raw(text);
        append(encode(piece.take(), Codepage::Cp1251));
    }

    void escaped(const char* text, Context context)
    {
        // What the value holds that is written otherwise than it lies.
        const char* const special = context == Context::Text ? "&<>\x98" : "&<>\x98\"\t\n\r";
        if (text[std::strcspn(text, special)] == '\0') {
            m_out.append(text);
            return;
        }
        TextOut piece(true);
        piece.escaped(text, context);
        append(encode(piece.take(), Codepage::Cp1251));
    }

    QByteArray take() const { return QByteArray(m_out.data(), static_cast<qsizetype>(m_out.size())); }

private:
    void append(const QByteArray& bytes) { m_out.append(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

    std::string m_out;
};

// Walks the document into an output: the layout is the serialiser's, the characters the
// output's.
template <class Out>
class Serialiser {
public:
    Serialiser(XmlStyle style, Out& out) : m_readable(style == XmlStyle::Packet), m_out(out) {}

    void run(const pugi::xml_node& document)
    {
        for (const pugi::xml_node& node : document.children()) {
            if (m_readable)
                writeLine(node, 0);
            else
                writeInline(node);
        }
    }

private:
    // The node starting on its own line; an element that holds only child nodes gets
    // them on lines of their own one level deeper.
    void writeLine(const pugi::xml_node& node, int depth)
    {
        m_out.blanks(2 * qsizetype(depth));
        if (node.type() == pugi::node_element && node.first_child() && !holdsText(node)) {
            writeStartTag(node, false);
            m_out.markup("\r\n"_L1);
            for (const pugi::xml_node& child : node.children())
                writeLine(child, depth + 1);
            m_out.blanks(2 * qsizetype(depth));
            writeEndTag(node);
        } else {
            // Text is never re-indented: layout inside it would change the value.
            writeInline(node);
        }
        m_out.markup("\r\n"_L1);
    }

    void writeInline(const pugi::xml_node& node)
    {
        switch (node.type()) {
        case pugi::node_element:
            if (!node.first_child() && !holdsOwnText(node) && !m_readable) {
                writeStartTag(node, true);
                return;
            }
            writeStartTag(node, false);
            if (holdsOwnText(node))
                m_out.escaped(node.value(), Context::Text);
            for (const pugi::xml_node& child : node.children())
                writeInline(child);
            writeEndTag(node);
            return;
        case pugi::node_pcdata:
            m_out.escaped(node.value(), Context::Text);
            return;
        case pugi::node_cdata:
            m_out.markup("<![CDATA["_L1);
            m_out.raw(node.value());
            m_out.markup("]]>"_L1);
            return;
        case pugi::node_comment:
            m_out.markup("<!--"_L1);
            m_out.raw(node.value());
            m_out.markup("-->"_L1);
            return;
        case pugi::node_declaration:
            m_out.markup("<?"_L1);
            m_out.raw(node.name());
            writeAttributes(node);
            m_out.markup("?>"_L1);
            return;
        case pugi::node_pi:
            m_out.markup("<?"_L1);
            m_out.raw(node.name());
            if (*node.value()) {
                m_out.markup(" "_L1);
                m_out.raw(node.value());
            }
            m_out.markup("?>"_L1);
            return;
        case pugi::node_doctype:
            m_out.markup("<!DOCTYPE "_L1);
            m_out.raw(node.value());
            m_out.markup(">"_L1);
            return;
        case pugi::node_document:
        case pugi::node_null:
            return;
        }
    }

    void writeStartTag(const pugi::xml_node& element, bool empty)
    {
        m_out.markup("<"_L1);
        m_out.raw(element.name());
        writeAttributes(element);
        m_out.markup(empty ? "/>"_L1 : ">"_L1);
    }

    void writeEndTag(const pugi::xml_node& element)
    {
        m_out.markup("</"_L1);
        m_out.raw(element.name());
        m_out.markup(">"_L1);
    }

    void writeAttributes(const pugi::xml_node& node)
    {
        for (const pugi::xml_attribute& a : node.attributes()) {
            m_out.markup(" "_L1);
            m_out.raw(a.name());
            m_out.markup("=\""_L1);
            m_out.escaped(a.value(), Context::Attribute);
            m_out.markup("\""_L1);
        }
    }

    const bool m_readable;
    Out& m_out;
};

} // namespace

QString serialise(const pugi::xml_node& document, XmlStyle style, Charset charset)
{
    TextOut out(charset == Charset::Cp1251);
    Serialiser<TextOut>(style, out).run(document);
    return out.take();
}

QByteArray serialiseCp1251(const pugi::xml_node& document, XmlStyle style)
{
    Cp1251Out out;
    Serialiser<Cp1251Out>(style, out).run(document);
    return out.take();
}

XmlStatus saveBytes(const QString& path, QByteArrayView bytes)
{
    return saveBytes(path, {bytes});
}

XmlStatus saveBytes(const QString& path, std::initializer_list<QByteArrayView> pieces)
{
    AtomicFile file(path);
    bool written = file.open();
    for (auto piece = pieces.begin(); written && piece != pieces.end(); ++piece)
        written = file.write(*piece);
    if (!written || !file.commit())
        return {u"Не удалось записать файл %1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString())};
    return {};
}

} // namespace vorn::xmldetail

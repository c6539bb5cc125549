#include "platform/xml/XmlReading.h"

#include "platform/process/Memory.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace vorn::xmldetail {
namespace {

// Line ends are kept as they stand in the file, so that a value read and written back
// is unchanged. Whitespace-only text between elements is layout and is dropped, but an
// element that holds nothing else keeps its blanks as its value.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes
                                 | pugi::parse_wconv_attribute | pugi::parse_comments
                                 | pugi::parse_pi | pugi::parse_declaration
                                 | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

QString describe(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_ok: return {};
    case pugi::status_out_of_memory: return u"недостаточно памяти"_s;
    case pugi::status_unrecognized_tag: return u"нераспознанный тег"_s;
    case pugi::status_bad_pi: return u"неверная инструкция обработки или XML-объявление"_s;
    case pugi::status_bad_comment: return u"неверный комментарий"_s;
    case pugi::status_bad_cdata: return u"неверная секция CDATA"_s;
    case pugi::status_bad_doctype: return u"неверное объявление типа документа"_s;
    case pugi::status_bad_pcdata: return u"неверный текст элемента"_s;
    case pugi::status_bad_start_element: return u"неверный открывающий тег"_s;
    case pugi::status_bad_attribute: return u"неверный атрибут"_s;
    case pugi::status_bad_end_element: return u"неверный закрывающий тег"_s;
    case pugi::status_end_element_mismatch: return u"закрывающий тег не соответствует открывающему"_s;
    case pugi::status_no_document_element: return u"нет корневого элемента"_s;
    default: break;
    }
    return u"файл не является правильным XML"_s;
}

// A parse that failed at the end of the text with its root element open: a file cut off, which
// the parser reports as a mismatch of tags or a broken last tag.
bool endsUnclosed(const pugi::xml_document& doc, const pugi::xml_parse_result& result, const XmlSource& text)
{
    switch (result.status) {
    case pugi::status_end_element_mismatch:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
    case pugi::status_bad_attribute:
    case pugi::status_bad_pcdata: break;
    default: return false;
    }
    // Blanks are one byte in either charset.
    const QByteArrayView bytes = text.bytes();
    qsizetype blanks = 0;
    while (blanks < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[bytes.size() - 1 - blanks])))
        ++blanks;
    // The parser points at the last character it read.
    return doc.document_element() && result.offset + 1 >= text.utf8Size() - blanks;
}

std::optional<ReadProblem> problemAt(const XmlSource& source, const pugi::xml_node& node, QString text)
{
    return ReadProblem{std::move(text), source.lineOfUtf8(node.offset_debug())};
}

// Whether a document type declares anything of its own: a "[" outside its quoted names.
bool hasInternalSubset(const char* value)
{
    char quote = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (quote != 0)
            quote = *c == quote ? 0 : quote;
        else if (*c == '"' || *c == '\'')
            quote = *c;
        else if (*c == '[')
            return true;
    }
    return false;
}

std::optional<ReadProblem> checkTopLevel(const pugi::xml_document& doc, const XmlSource& source)
{
    bool first = true;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_declaration && !first)
            return problemAt(source, node, u"XML-объявление стоит не в начале файла"_s);
        // The parser expands no entities; a file that declares its own would be read wrong.
        if (node.type() == pugi::node_doctype && std::strstr(node.value(), "<!ENTITY"))
            return problemAt(source, node, u"объявления сущностей (DTD) не допускаются"_s);
        // Nor does it read declarations inside the file as XML does, so that such a file would
        // not read back as it was written.
        if (node.type() == pugi::node_doctype && hasInternalSubset(node.value()))
            return problemAt(source, node, u"объявления DTD внутри файла не допускаются"_s);
        first = false;
    }
    return std::nullopt;
}

// An attribute named twice in one element.
std::optional<ReadProblem> checkAttributes(const pugi::xml_node& element, const XmlSource& source)
{
    if (!element.first_attribute() || !element.first_attribute().next_attribute())
        return std::nullopt;
    std::unordered_set<std::string_view> names;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        if (!names.insert(attribute.name()).second) {
            return problemAt(source, element,
                             u"атрибут «%1» указан дважды"_s.arg(fromUtf8(attribute.name())));
        }
    }
    return std::nullopt;
}

// A character XML does not allow in a decoded value, or nothing.
std::optional<char32_t> forbiddenIn(const char* value)
{
    for (const char* p = value; *p != '\0'; ++p) {
        const auto b = uchar(*p);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return b;
        if (b == 0xEF && uchar(p[1]) == 0xBF && (uchar(p[2]) == 0xBE || uchar(p[2]) == 0xBF))
            return uchar(p[2]) == 0xBE ? 0xFFFE : 0xFFFF;
    }
    return std::nullopt;
}

// The node's value and, for an element, its attribute values as the parser decoded them.
std::optional<ReadProblem> checkDecoded(const pugi::xml_node& node, const XmlSource& source)
{
    std::optional<char32_t> forbidden = forbiddenIn(node.value());
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute && !forbidden;
         attribute = attribute.next_attribute())
        forbidden = forbiddenIn(attribute.value());
    if (!forbidden)
        return std::nullopt;
    return problemAt(source, node, u"недопустимый символ (код %1)"_s.arg(quint32(*forbidden)));
}

// The nesting and, element by element, the attributes.
std::optional<ReadProblem> checkTree(const pugi::xml_document& doc, const XmlSource& source)
{
    pugi::xml_node node = doc.first_child();
    int depth = 1;
    while (node) {
        if (depth > XmlDocument::kMaxDepth) {
            return problemAt(source, node,
                             u"вложенность элементов больше %1 уровней"_s.arg(XmlDocument::kMaxDepth));
        }
        if (node.type() == pugi::node_element) {
            if (auto problem = checkAttributes(node, source))
                return problem;
        }
        // What the parser decoded must hold XML's characters only, whatever the checks of the
        // file's text made of the markup around it: a document read is one that can be written.
        if (auto problem = checkDecoded(node, source))
            return problem;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return std::nullopt;
}

// Where the markup that starts at `at` ("<!--", "<![CDATA[", "<?", "<!DOCTYPE") ends; the
// parser takes no references inside it. `at` itself for other markup.
qsizetype endOfLiteralMarkup(QByteArrayView text, qsizetype at)
{
    if (at + 1 >= text.size() || (text[at + 1] != '!' && text[at + 1] != '?'))
        return at;
    const auto after = [&](const char* close) {
        const qsizetype found = text.indexOf(close, at);
        return found < 0 ? text.size() : found + qsizetype(std::strlen(close));
    };
    const QByteArrayView rest = text.sliced(at);
    if (rest.startsWith("<!--"))
        return after("-->");
    if (rest.startsWith("<![CDATA["))
        return after("]]>");
    if (rest.startsWith("<?"))
        return after("?>");
    if (!rest.startsWith("<!"))
        return at;
    int depth = 0;
    char quote = 0;
    for (qsizetype i = at + 2; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        else if (c == '>' && depth <= 0)
            return i + 1;
    }
    return text.size();
}

// XML's white space; the C library's answer depends on the locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a reference that starts at `at` ends (past its ";"), and what is wrong with it: the
// parser turns &#N; into whatever N names, modulo 2^32, and keeps "&", "&#;" or an entity it
// does not know as text, all of which XML refuses. Markup is ASCII in either charset; lengths
// are those of the parser's UTF-8.
struct Reference {
    qsizetype end;
    std::optional<QString> problem;
};

Reference readReference(const XmlSource& source, qsizetype at)
{
    const QByteArrayView text = source.bytes();
    const auto shown = [&](qsizetype end) { return QString::fromUtf8(source.utf8(at, end).left(16)); };
    const Reference bare{at + 1, u"знак «&» не начинает ссылку"_s};
    qsizetype end = at + 1;
    if (end < text.size() && text[end] == '#') {
        const bool hex = end + 1 < text.size() && text[end + 1] == 'x';
        end += hex ? 2 : 1;
        quint64 code = 0;
        int digits = 0;
        const auto digitOf = [hex](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (hex && c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        for (; end < text.size(); ++end, ++digits) {
            const int digit = digitOf(text[end]);
            if (digit < 0)
                break;
            code = std::min<quint64>(code * (hex ? 16 : 10) + quint64(digit), 0x110000);
        }
        if (digits == 0 || end >= text.size() || text[end] != ';')
            return bare;
        if (!isXmlCharacter(char32_t(code)))
            return {end + 1, u"ссылка «%1» не обозначает допустимого символа"_s.arg(shown(end + 1))};
        return {end + 1, std::nullopt};
    }
    constexpr qsizetype kLongestName = 64;
    qsizetype length = 1; // the "&"
    while (end < text.size() && length <= kLongestName && text[end] != ';' && text[end] != '&'
           && text[end] != '<' && text[end] != '"' && text[end] != '\'' && !isBlank(text[end]))
        length += source.widthAt(end++);
    if (end >= text.size() || text[end] != ';' || end == at + 1)
        return bare;
    const QByteArrayView name = text.sliced(at + 1, end - at - 1);
    for (const char* known : {"amp", "lt", "gt", "apos", "quot"}) {
        if (name == known)
            return {end + 1, std::nullopt};
    }
    return {end + 1, u"ссылка на неизвестную сущность «%1»"_s.arg(shown(end + 1))};
}

// A character XML does not allow, anywhere in the file. A UTF-8 sequence that is no UTF-8 is
// left to the check of the file's bytes; Windows-1251 has no byte for U+FFFE or U+FFFF.
std::optional<ReadProblem> checkCharacters(const XmlSource& source)
{
    const QByteArrayView text = source.bytes();
    const bool control = source.firstControl() >= 0;
    qsizetype at = control ? source.firstControl() : text.size();
    std::optional<char32_t> forbidden;
    if (control)
        forbidden = uchar(text[at]);
    if (source.charset() == Charset::Utf8) {
        for (qsizetype i = text.indexOf('\xEF'); i >= 0 && i + 2 < at; i = text.indexOf('\xEF', i + 1)) {
            if (uchar(text[i + 1]) == 0xBF && (uchar(text[i + 2]) == 0xBE || uchar(text[i + 2]) == 0xBF)) {
                forbidden = uchar(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF;
                at = i;
                break;
            }
        }
    }
    if (!forbidden)
        return std::nullopt;
    return ReadProblem{u"недопустимый символ (код %1)"_s.arg(quint32(*forbidden)), source.lineOfByte(at)};
}

// What the parser lets through but XML refuses, outside comments, CDATA sections, processing
// instructions and the document type: a reference that is none or names no character or an
// entity XML does not define, "<" in an attribute value, "]]>" in text, text or a second
// element beside the root, "--" inside a comment.
std::optional<ReadProblem> checkMarkup(const XmlSource& source)
{
    const QByteArrayView text = source.bytes();
    const auto problem = [&](qsizetype at, QString message) {
        return ReadProblem{std::move(message), source.lineOfByte(at)};
    };
    int depth = 0;
    bool rootSeen = false;
    qsizetype i = 0;
    while (i < text.size()) {
        // Inside the root most bytes are text, where only "&", "<" and "]]>" matter.
        while (depth > 0 && i < text.size() && text[i] != '&' && text[i] != '<' && text[i] != ']')
            ++i;
        if (i >= text.size())
            break;
        const char c = text[i];
        if (c == '&') {
            const Reference reference = readReference(source, i);
            if (reference.problem)
                return problem(i, *reference.problem);
            i = reference.end;
            continue;
        }
        if (c != '<') {
            if (depth == 0 && !isBlank(c))
                return problem(i, u"текст вне корневого элемента"_s);
            if (c == ']' && text.sliced(i).startsWith("]]>"))
                return problem(i, u"«]]>» в тексте элемента"_s);
            ++i;
            continue;
        }
        const qsizetype literalEnd = endOfLiteralMarkup(text, i);
        if (literalEnd != i) {
            if (text.sliced(i).startsWith("<!--")) {
                const qsizetype dashes = text.indexOf("--", i + 4);
                if (dashes >= 0 && dashes + 3 < literalEnd)
                    return problem(dashes, u"«--» внутри комментария"_s);
            }
            i = literalEnd;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '/') {
            --depth;
            const qsizetype close = text.indexOf('>', i);
            i = close < 0 ? text.size() : close + 1;
            continue;
        }
        if (depth == 0 && rootSeen)
            return problem(i, u"второй корневой элемент"_s);
        rootSeen = true;
        // The start tag to its ">", the quoted values passed whole.
        char quote = 0;
        for (++i; i < text.size(); ++i) {
            const char t = text[i];
            if (quote == 0 && t == '>')
                break;
            if (quote == 0 && (t == '"' || t == '\'')) {
                quote = t;
            } else if (t == quote) {
                quote = 0;
            } else if (quote != 0 && t == '<') {
                return problem(i, u"знак «<» в значении атрибута"_s);
            } else if (quote != 0 && t == '&') {
                const Reference reference = readReference(source, i);
                if (reference.problem)
                    return problem(i, *reference.problem);
                i = reference.end - 1;
            }
        }
        if (i < text.size() && text[i - 1] != '/')
            ++depth;
        ++i;
    }
    return std::nullopt;
}

// The bytes of the file in the charset it is read in: Windows-1251 has no character for
// 0x98; UTF-8 has rules of its own (no overlong forms, no surrogates, nothing past U+10FFFF).
std::optional<ReadProblem> checkBytes(const XmlSource& source)
{
    const QByteArrayView bytes = source.bytes();
    if (source.charset() == Charset::Cp1251) {
        const qsizetype at = bytes.indexOf('\x98');
        if (at < 0)
            return std::nullopt;
        return ReadProblem{u"байт 0x98 не обозначает символа в кодировке Windows-1251"_s, source.lineOfByte(at)};
    }
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = uchar(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, code = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, code = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, code = b & 0x07, least = 0x10000;
        }
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uchar(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return ReadProblem{u"неверная последовательность байтов UTF-8"_s, source.lineOfByte(i)};
        i += length;
    }
    return std::nullopt;
}

// The parser reads the text in UTF-8 from a buffer the document then owns: names and values
// stay where the parser cut them out, with no copy of the whole.
pugi::xml_parse_result parseInPlace(pugi::xml_document& doc, XmlSource& source)
{
    const auto capacity = size_t(source.utf8Capacity());
    auto* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(capacity + 1));
    if (buffer == nullptr) {
        pugi::xml_parse_result result;
        result.status = pugi::status_out_of_memory;
        return result;
    }
    adviseHugePages(buffer, capacity);
    source.writeUtf8(buffer);
    // Ended by a zero as the parser ends a buffer it copies, so that it meets the same end.
    const auto size = size_t(source.utf8Size());
    buffer[size] = '\0';
    return doc.load_buffer_inplace_own(buffer, size + 1, kParseFlags, pugi::encoding_utf8);
}

std::optional<ReadProblem> parseText(pugi::xml_document& doc, XmlSource source)
{
    const pugi::xml_parse_result result = parseInPlace(doc, source);
    if (!result && endsUnclosed(doc, result, source)) {
        return ReadProblem{u"файл кончается раньше, чем закрыт элемент «%1»: он записан не полностью"_s.arg(
                               fromUtf8(doc.document_element().name())),
                           source.lineOfUtf8(result.offset)};
    }
    if (!result)
        return ReadProblem{describe(result.status), source.lineOfUtf8(result.offset)};
    if (auto problem = checkTopLevel(doc, source))
        return problem;
    if (auto problem = checkCharacters(source))
        return problem;
    if (auto problem = checkMarkup(source))
        return problem;
    return checkTree(doc, source);
}

} // namespace

std::optional<Charset> charsetOf(QByteArrayView label)
{
    const QByteArray name = label.toByteArray().toLower();
    if (name.isEmpty() || name == "windows-1251" || name == "cp1251" || name == "win-1251"
        || name == "x-cp1251") {
        return Charset::Cp1251;
    }
    if (name == "utf-8" || name == "utf8")
        return Charset::Utf8;
    return std::nullopt;
}

const char* encodingLabel(const pugi::xml_document& doc)
{
    const pugi::xml_node first = doc.first_child();
    if (first.type() != pugi::node_declaration)
        return nullptr;
    const pugi::xml_attribute label = first.attribute("encoding");
    return label ? label.value() : nullptr;
}

Charset documentCharset(const pugi::xml_document& doc, bool byteOrderMark)
{
    const char* label = encodingLabel(doc);
    if (!label)
        return byteOrderMark ? Charset::Utf8 : Charset::Cp1251;
    return charsetOf(label).value_or(Charset::Cp1251);
}

namespace {

// UTF-16 by its byte-order mark, or by the zero byte beside the first "<".
bool isUtf16(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
           || (bytes.size() >= 2 && ((bytes[0] == '<' && bytes[1] == '\0') || (bytes[0] == '\0' && bytes[1] == '<')));
}

} // namespace

ReadResult read(pugi::xml_document& doc, QByteArrayView bytes)
{
    ReadResult result;
    if (isUtf16(bytes)) {
        result.problem = ReadProblem{u"кодировка «UTF-16» не поддерживается: пачки ПФР записываются в кодировке Windows-1251"_s};
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.byteOrderMark = true;
        bytes = bytes.sliced(3);
    }
    // The declaration is ASCII in either encoding, so a first reading in the one encoding
    // tells whether the file is in the other.
    const Charset assumed = result.byteOrderMark ? Charset::Utf8 : Charset::Cp1251;
    result.problem = parseText(doc, XmlSource(bytes, assumed));
    const char* label = result.problem ? nullptr : encodingLabel(doc);
    if (!label) {
        if (!result.problem)
            result.problem = checkBytes(XmlSource(bytes, assumed));
        return result;
    }
    const std::optional<Charset> declared = charsetOf(label);
    if (!declared) {
        result.problem = ReadProblem{u"кодировка «%1» не поддерживается"_s.arg(fromUtf8(label))};
    } else if (*declared != assumed && result.byteOrderMark) {
        result.problem = ReadProblem{
            u"метка UTF-8 в начале файла противоречит кодировке «%1» в объявлении"_s.arg(
                fromUtf8(label))};
    } else if (*declared != assumed) {
        result.problem = parseText(doc, XmlSource(bytes, *declared));
    }
    if (!result.problem)
        result.problem = checkBytes(XmlSource(bytes, *declared));
    return result;
}

} // namespace vorn::xmldetail

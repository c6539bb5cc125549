#include "platform/xml/XmlReading.h"

#include "platform/text/Codepage.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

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

int lineAt(const QByteArray& text, std::ptrdiff_t offset)
{
    const qsizetype end = std::clamp<qsizetype>(offset, 0, text.size());
    return static_cast<int>(std::count(text.cbegin(), text.cbegin() + end, '\n')) + 1;
}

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

std::optional<ReadProblem> problemAt(const QByteArray& utf8, const pugi::xml_node& node, QString text)
{
    return ReadProblem{std::move(text), lineAt(utf8, node.offset_debug())};
}

std::optional<ReadProblem> checkTopLevel(const pugi::xml_document& doc, const QByteArray& utf8)
{
    bool first = true;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_declaration && !first)
            return problemAt(utf8, node, u"XML-объявление стоит не в начале файла"_s);
        // The parser expands no entities; a file that declares its own would be read wrong.
        if (node.type() == pugi::node_doctype && std::strstr(node.value(), "<!ENTITY"))
            return problemAt(utf8, node, u"объявления сущностей (DTD) не допускаются"_s);
        first = false;
    }
    return std::nullopt;
}

std::optional<ReadProblem> checkDepth(const pugi::xml_document& doc, const QByteArray& utf8)
{
    pugi::xml_node node = doc.first_child();
    int depth = 1;
    while (node) {
        if (depth > XmlDocument::kMaxDepth) {
            return problemAt(utf8, node,
                             u"вложенность элементов больше %1 уровней"_s.arg(XmlDocument::kMaxDepth));
        }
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
qsizetype endOfLiteralMarkup(const QByteArray& text, qsizetype at)
{
    const auto after = [&](const char* close) {
        const qsizetype found = text.indexOf(close, at);
        return found < 0 ? text.size() : found + qsizetype(std::strlen(close));
    };
    const QByteArrayView rest = QByteArrayView(text).sliced(at);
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

// The parser turns &#N; into whatever N names, modulo 2^32: &#0; into a NUL that silently
// cuts the text there, numbers of no Unicode character into bytes that are no text or into
// another character. Such references are refused, as a NUL byte in the file is. A "&#"
// without digits or without the ";" the parser keeps as text.
std::optional<ReadProblem> checkCharacterReferences(const QByteArray& utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '<') {
            i = std::max(i, endOfLiteralMarkup(utf8, i) - 1);
            continue;
        }
        if (utf8[i] != '&' || i + 1 >= utf8.size() || utf8[i + 1] != '#')
            continue;
        const bool hex = i + 2 < utf8.size() && utf8[i + 2] == 'x';
        qsizetype end = i + (hex ? 3 : 2);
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
        for (; end < utf8.size(); ++end, ++digits) {
            const int digit = digitOf(utf8[end]);
            if (digit < 0)
                break;
            code = std::min<quint64>(code * (hex ? 16 : 10) + quint64(digit), 0x110000);
        }
        if (digits == 0 || end >= utf8.size() || utf8[end] != ';') {
            i = end - 1;
            continue;
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            const qsizetype shown = std::min<qsizetype>(end + 1 - i, 16);
            return ReadProblem{u"ссылка «%1» не обозначает допустимого символа"_s.arg(
                                   QString::fromUtf8(utf8.mid(i, shown))),
                               lineAt(utf8, i)};
        }
        i = end;
    }
    return std::nullopt;
}

std::optional<ReadProblem> parseText(pugi::xml_document& doc, const QByteArray& utf8)
{
    const pugi::xml_parse_result result = doc.load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), kParseFlags, pugi::encoding_utf8);
    if (!result)
        return ReadProblem{describe(result.status), lineAt(utf8, result.offset)};
    if (auto problem = checkCharacterReferences(utf8))
        return problem;
    if (auto problem = checkTopLevel(doc, utf8))
        return problem;
    return checkDepth(doc, utf8);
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

ReadResult read(pugi::xml_document& doc, QByteArrayView bytes)
{
    ReadResult result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.byteOrderMark = true;
        bytes = bytes.sliced(3);
    }
    // The declaration is ASCII in either encoding, so a first reading in the one encoding
    // tells whether the file is in the other.
    const Charset assumed = result.byteOrderMark ? Charset::Utf8 : Charset::Cp1251;
    result.problem = parseText(doc, assumed == Charset::Utf8 ? bytes.toByteArray()
                                                             : decode(bytes, Codepage::Cp1251).toUtf8());
    const char* label = result.problem ? nullptr : encodingLabel(doc);
    if (!label)
        return result;
    const std::optional<Charset> declared = charsetOf(label);
    if (!declared) {
        result.problem = ReadProblem{u"кодировка «%1» не поддерживается"_s.arg(fromUtf8(label))};
    } else if (*declared != assumed && result.byteOrderMark) {
        result.problem = ReadProblem{
            u"метка UTF-8 в начале файла противоречит кодировке «%1» в объявлении"_s.arg(
                fromUtf8(label))};
    } else if (*declared != assumed) {
        result.problem = parseText(doc, bytes.toByteArray());
    }
    return result;
}

} // namespace vorn::xmldetail

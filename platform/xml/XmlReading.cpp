#include "platform/xml/XmlReading.h"

#include "platform/xml/TreeText.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace vorn::xmldetail {
namespace {

// Line ends are kept as they stand in the file, so that a value read and written back
// is unchanged. Whitespace-only text between elements is layout and is dropped, but an
// element that holds nothing else keeps its blanks as its value. References stay in the
// values (TreeText.h). An element's first text is kept in the element itself: a packet's
// values take no node of their own.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_comments
                                 | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype
                                 | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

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

// XML's white space; the C library's answer depends on the locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isControl(char c)
{
    return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Where the first control character XML does not allow stands, -1 when there is none. A packet
// is scanned whole, so sixteen bytes are looked at in one step.
qsizetype firstControl(QByteArrayView bytes)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi8(0x20);
    const __m128i negative = _mm_set1_epi8(-1);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        const __m128i control = _mm_and_si128(_mm_cmpgt_epi8(below, v), _mm_cmpgt_epi8(v, negative));
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lineFeed)),
                                             _mm_cmpeq_epi8(v, carriageReturn));
        if (const int mask = _mm_movemask_epi8(_mm_andnot_si128(allowed, control)); mask != 0)
            return i + std::countr_zero(unsigned(mask));
    }
#endif
    for (; i < bytes.size(); ++i) {
        if (isControl(bytes[i]))
            return i;
    }
    return -1;
}

// The places of the bytes markup turns on ("<", ">", "&", "]" and the quotes), looked for
// sixty-four bytes at a time: a packet is scanned whole, and between them lie mostly names and
// values, passed over unseen.
class MarkupBytes {
public:
    explicit MarkupBytes(QByteArrayView text) : m_text(text) {}

    // The first of them at or after `from`, the size when there is none.
    qsizetype next(qsizetype from)
    {
        if (from >= m_text.size())
            return m_text.size();
        const qsizetype block = from & ~qsizetype(63);
        if (block != m_block) {
            m_block = block;
            m_mask = maskAt(block);
        }
        quint64 mask = m_mask & (~quint64(0) << (from - block));
        while (mask == 0) {
            m_block += 64;
            if (m_block >= m_text.size())
                return m_text.size();
            m_mask = mask = maskAt(m_block);
        }
        return m_block + std::countr_zero(mask);
    }

    // The first of them at or after `from` that is wanted.
    template <class Wanted>
    qsizetype nextWhere(qsizetype from, Wanted wanted)
    {
        qsizetype i = next(from);
        while (i < m_text.size() && !wanted(m_text[i]))
            i = next(i + 1);
        return i;
    }

private:
    quint64 maskAt(qsizetype block) const
    {
        const char* bytes = m_text.data() + block;
        char last[64] = {};
        if (block + 64 > m_text.size()) {
            std::memcpy(last, bytes, std::size_t(m_text.size() - block));
            bytes = last;
        }
        quint64 mask = 0;
#if defined(__SSE2__)
        for (int part = 0; part < 4; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i angles = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
            const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8(']')));
            const __m128i quotes = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
            const auto bits = quint64(unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(angles, others), quotes))));
            mask |= bits << (16 * part);
        }
#else
        for (int k = 0; k < 64; ++k) {
            const char c = bytes[k];
            mask |= quint64(c == '<' || c == '>' || c == '&' || c == ']' || c == '"' || c == '\'') << k;
        }
#endif
        return mask;
    }

    QByteArrayView m_text;
    qsizetype m_block = -1;
    quint64 m_mask = 0;
};

// The line of a place in the parser's text, counted in the file as it was before the parse
// wrote into it: a Windows-1251 file is parsed where its bytes lie, so its bytes are read again.
class TreeLines {
public:
    TreeLines(const XmlSource& source, const std::function<QByteArray()>* again, qsizetype start)
        : m_source(source), m_again(again), m_start(start)
    {
    }

    int operator()(std::ptrdiff_t offset) const
    {
        if (m_again == nullptr)
            return m_source.lineOfTreeOffset(offset);
        const QByteArray bytes = (*m_again)();
        return XmlSource(QByteArrayView(bytes).sliced(std::min(m_start, bytes.size())), m_source.charset())
            .lineOfTreeOffset(offset);
    }

private:
    const XmlSource& m_source;
    const std::function<QByteArray()>* m_again;
    qsizetype m_start;
};

std::optional<ReadProblem> problemAt(const TreeLines& lines, const pugi::xml_node& node, QString text)
{
    return ReadProblem{std::move(text), lines(node.offset_debug())};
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

std::optional<ReadProblem> checkTopLevel(const pugi::xml_document& doc, const TreeLines& lines)
{
    bool first = true;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_declaration && !first)
            return problemAt(lines, node, u"XML-объявление стоит не в начале файла"_s);
        // The parser expands no entities; a file that declares its own would be read wrong.
        if (node.type() == pugi::node_doctype && std::strstr(node.value(), "<!ENTITY"))
            return problemAt(lines, node, u"объявления сущностей (DTD) не допускаются"_s);
        // Nor does it read declarations inside the file as XML does, so that such a file would
        // not read back as it was written.
        if (node.type() == pugi::node_doctype && hasInternalSubset(node.value()))
            return problemAt(lines, node, u"объявления DTD внутри файла не допускаются"_s);
        first = false;
    }
    return std::nullopt;
}

// An attribute named twice in one element.
std::optional<ReadProblem> checkAttributes(const pugi::xml_node& element, const TreeLines& lines)
{
    if (!element.first_attribute() || !element.first_attribute().next_attribute())
        return std::nullopt;
    std::unordered_set<std::string_view> names;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        if (!names.insert(attribute.name()).second) {
            return problemAt(lines, element,
                             u"атрибут «%1» указан дважды"_s.arg(fromTree(attribute.name(), TreeValue::Raw)));
        }
    }
    return std::nullopt;
}

// The nesting and, element by element, the attributes.
std::optional<ReadProblem> checkTree(const pugi::xml_document& doc, const TreeLines& lines)
{
    pugi::xml_node node = doc.first_child();
    int depth = 1;
    while (node) {
        if (depth > XmlDocument::kMaxDepth) {
            return problemAt(lines, node,
                             u"вложенность элементов больше %1 уровней"_s.arg(XmlDocument::kMaxDepth));
        }
        if (node.type() == pugi::node_element) {
            if (auto problem = checkAttributes(node, lines))
                return problem;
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

// Where a reference that starts at `at` ends (past its ";"), and what is wrong with it: XML
// refuses "&", "&#;", a number that names no character and an entity it does not define, all of
// which the tree would keep as text. Markup is ASCII in either charset; the length of a name is
// measured in UTF-8.
struct Reference {
    qsizetype end;
    std::optional<QString> problem;
};

Reference readReference(const XmlSource& source, qsizetype at)
{
    const QByteArrayView text = source.bytes();
    const auto shown = [&](qsizetype end) { return QString::fromUtf8(source.text(at, end).toUtf8().left(16)); };
    const Reference bare{at + 1, u"знак «&» не начинает ссылку"_s};
    qsizetype end = at + 1;
    if (end < text.size() && text[end] == '#') {
        const bool hex = end + 1 < text.size() && text[end + 1] == 'x';
        end += hex ? 2 : 1;
        quint64 code = 0;
        int digits = 0;
        for (; end < text.size(); ++end, ++digits) {
            const int digit = referenceDigit(text[end], hex);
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
        length += source.utf8WidthAt(end++);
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
    qsizetype at = firstControl(text);
    std::optional<char32_t> forbidden;
    if (at >= 0)
        forbidden = uchar(text[at]);
    else
        at = text.size();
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

// What the markup of a file shows beside its problem: whether the tree has to be walked for
// what only the tree tells.
struct Markup {
    std::optional<ReadProblem> problem;
    int deepest = 0;             // the most elements open at once
    bool manyAttributes = false; // a start tag with more than one attribute
};

// What the parser lets through but XML refuses, outside comments, CDATA sections, processing
// instructions and the document type: a reference that is none or names no character or an
// entity XML does not define, "<" in an attribute value, "]]>" in text, text or a second
// element beside the root, "--" inside a comment.
Markup checkMarkup(const XmlSource& source)
{
    const QByteArrayView text = source.bytes();
    Markup markup;
    const auto problem = [&](qsizetype at, QString message) {
        markup.problem = ReadProblem{std::move(message), source.lineOfByte(at)};
        return markup;
    };
    MarkupBytes marks(text);
    int depth = 0;
    bool rootSeen = false;
    qsizetype i = 0;
    while (i < text.size()) {
        // Inside the root most bytes are text, where only "&", "<" and "]]>" matter.
        if (depth > 0)
            i = marks.nextWhere(i, [](char b) { return b == '&' || b == '<' || b == ']'; });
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
            i = marks.nextWhere(i + 2, [](char b) { return b == '>'; }) + 1;
            continue;
        }
        if (depth == 0 && rootSeen)
            return problem(i, u"второй корневой элемент"_s);
        rootSeen = true;
        // The start tag to its ">", the quoted values passed whole.
        const auto tagEndOrQuote = [](char b) { return b == '>' || b == '"' || b == '\''; };
        int values = 0;
        for (i = marks.nextWhere(i + 1, tagEndOrQuote); i < text.size() && text[i] != '>';
             i = marks.nextWhere(i, tagEndOrQuote)) {
            const char quote = text[i];
            ++values;
            for (i = marks.next(i + 1); i < text.size() && text[i] != quote; i = marks.next(i)) {
                if (text[i] == '<')
                    return problem(i, u"знак «<» в значении атрибута"_s);
                if (text[i] != '&') {
                    ++i;
                    continue;
                }
                const Reference reference = readReference(source, i);
                if (reference.problem)
                    return problem(i, *reference.problem);
                i = reference.end;
            }
            if (i < text.size())
                ++i; // the closing quote
        }
        markup.manyAttributes = markup.manyAttributes || values > 1;
        if (i < text.size() && text[i - 1] != '/')
            markup.deepest = std::max(markup.deepest, ++depth);
        ++i;
    }
    return markup;
}

// The bytes of the file in the charset it is read in: Windows-1251 has no character for
// 0x98; UTF-8 has rules of its own (no overlong forms, no surrogates, nothing past U+10FFFF).
std::optional<ReadProblem> checkBytes(const XmlSource& source)
{
    const QByteArrayView bytes = source.bytes();
    if (source.charset() == Charset::Cp1251) {
        const qsizetype at = bytes.indexOf(kOutsidePage);
        if (at < 0)
            return std::nullopt;
        return ReadProblem{u"байт 0x98 не обозначает символа в кодировке Windows-1251"_s, source.lineOfByte(at)};
    }
    for (qsizetype i = 0; i < bytes.size();) {
        const Utf8Character c = utf8CharacterAt(bytes, i);
        if (!c.valid)
            return ReadProblem{u"неверная последовательность байтов UTF-8"_s, source.lineOfByte(i)};
        i += c.length;
    }
    return std::nullopt;
}

// A parse that failed at the end of the text with its root element open: a file cut off, which
// the parser reports as a mismatch of tags or a broken last tag.
bool endsUnclosed(const pugi::xml_document& doc, const pugi::xml_parse_result& result, qsizetype textSize,
                  qsizetype trailingBlanks)
{
    switch (result.status) {
    case pugi::status_end_element_mismatch:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
    case pugi::status_bad_attribute:
    case pugi::status_bad_pcdata: break;
    default: return false;
    }
    // The parser points at the last character it read.
    return doc.document_element() && result.offset + 1 >= textSize - trailingBlanks;
}

// The blanks the file ends with; one byte each in either charset.
qsizetype trailingBlanks(QByteArrayView bytes)
{
    qsizetype blanks = 0;
    while (blanks < bytes.size() && isBlank(bytes[bytes.size() - 1 - blanks]))
        ++blanks;
    return blanks;
}

// The charset the declaration names, looked at before the parse so that a file is parsed once;
// the parser's own reading of the declaration decides.
std::optional<Charset> declaredCharset(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !isBlank(bytes[5]))
        return std::nullopt;
    const qsizetype end = bytes.first(std::min<qsizetype>(bytes.size(), 1024)).indexOf("?>");
    if (end < 0)
        return std::nullopt;
    const QByteArrayView declaration = bytes.first(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return std::nullopt;
    at += 8;
    while (at < declaration.size() && isBlank(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return std::nullopt;
    ++at;
    while (at < declaration.size() && isBlank(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return std::nullopt;
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    if (close < 0)
        return std::nullopt;
    return charsetOf(declaration.sliced(at + 1, close - at - 1));
}

// One reading of the bytes in one charset. Its problems in the order they are told: the
// parse's, then XML's rules, the charset's bytes last (after the declaration has been read).
struct Reading {
    std::optional<ReadProblem> problem;
    std::optional<ReadProblem> bytesProblem;
};

Reading readAs(pugi::xml_document& doc, QByteArray& bytes, qsizetype start, Charset charset,
               const std::function<QByteArray()>& again, QByteArray& text)
{
    doc.reset(); // before the text its tree stands in goes
    const XmlSource source(QByteArrayView(bytes).sliced(start), charset);
    // The file's text is looked at before the parse writes into it.
    const std::optional<ReadProblem> characters = checkCharacters(source);
    const Markup markup = characters ? Markup{} : checkMarkup(source);
    Reading reading;
    reading.bytesProblem = checkBytes(source);
    const qsizetype blanks = trailingBlanks(source.bytes());
    const bool inPlace = charset == Charset::Cp1251;
    qsizetype offset = 0;
    if (inPlace) {
        text = std::move(bytes);
        offset = start;
    } else {
        text = source.treeText();
    }
    const TreeLines lines(source, inPlace ? &again : nullptr, start);
    const qsizetype size = text.size() - offset;
    if (size == 0)
        text = QByteArray(offset + 1, '\0'); // a buffer of its own to write into, not the shared empty one
    // With its terminating zero, as the parser ends a buffer it copies.
    const pugi::xml_parse_result result = doc.load_buffer_inplace(text.data() + offset, size_t(size) + 1, kParseFlags,
                                                                  pugi::encoding_utf8);
    if (!result && endsUnclosed(doc, result, size, blanks)) {
        reading.problem = ReadProblem{u"файл кончается раньше, чем закрыт элемент «%1»: он записан не полностью"_s.arg(
                                          fromTree(doc.document_element().name(), TreeValue::Raw)),
                                      lines(result.offset)};
    } else if (!result) {
        reading.problem = ReadProblem{describe(result.status), lines(result.offset)};
    } else if (auto problem = checkTopLevel(doc, lines)) {
        reading.problem = problem;
    } else if (characters) {
        reading.problem = characters;
    } else if (markup.problem) {
        reading.problem = markup.problem;
    } else if (markup.deepest >= XmlDocument::kMaxDepth || markup.manyAttributes) {
        reading.problem = checkTree(doc, lines);
    }
    return reading;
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

ReadResult read(pugi::xml_document& doc, QByteArray bytes, const std::function<QByteArray()>& again)
{
    ReadResult result;
    if (isUtf16(bytes)) {
        result.problem = ReadProblem{u"кодировка «UTF-16» не поддерживается: пачки ПФР записываются в кодировке Windows-1251"_s};
        return result;
    }
    result.byteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype start = result.byteOrderMark ? 3 : 0;
    const Charset assumed = result.byteOrderMark
                                ? Charset::Utf8
                                : declaredCharset(QByteArrayView(bytes).sliced(start)).value_or(Charset::Cp1251);
    Reading reading = readAs(doc, bytes, start, assumed, again, result.text);
    result.problem = reading.problem;
    if (result.problem)
        return result;
    const char* label = encodingLabel(doc);
    const std::optional<Charset> declared =
        label ? charsetOf(label) : std::optional(result.byteOrderMark ? Charset::Utf8 : Charset::Cp1251);
    if (!declared) {
        result.problem = ReadProblem{u"кодировка «%1» не поддерживается"_s.arg(fromTree(label, TreeValue::Escaped))};
    } else if (*declared != assumed && result.byteOrderMark) {
        result.problem = ReadProblem{
            u"метка UTF-8 в начале файла противоречит кодировке «%1» в объявлении"_s.arg(
                fromTree(label, TreeValue::Escaped))};
    } else if (*declared != assumed) {
        // The declaration reads otherwise to the parser than it looked before the parse.
        QByteArray unread = again();
        reading = readAs(doc, unread, start, *declared, again, result.text);
        result.problem = reading.problem;
    }
    if (!result.problem)
        result.problem = reading.bytesProblem;
    return result;
}

} // namespace vorn::xmldetail

/*
 * Converts names and values between QString and the tree's zero-ended Windows-1251 bytes. One
 * table, built at first use, maps in both directions; characters it lacks travel as the marker
 * byte 0x98 and UTF-8. TreeBytes writes this form and fromTree reads it back, both told by a
 * TreeValue whether references are in play, while treeNameIs compares a name in place without
 * building a string.
 */
#include "platform/xml/TreeText.h"

#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"

#include <array>
#include <cstring>
#include <optional>

namespace vorn::xmldetail {
namespace {

// The page's characters by byte, and its bytes by character (0 where it has none).
struct Page {
    std::array<char16_t, 256> characters{};
    std::array<unsigned char, 0x10000> bytes{};

    Page()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString character = decode(QByteArrayView(&byte, 1), Codepage::Cp1251);
            characters[std::size_t(b)] = character.isEmpty() ? char16_t(0xFFFD) : character.at(0).unicode();
            // ASCII and the marker get no entry, so 0 can mean that the page has no byte. An entry
            // for 0x98 would let a character be written as the marker itself.
            if (b >= 0x80 && byte != kOutsidePage)
                bytes[characters[std::size_t(b)]] = static_cast<unsigned char>(b);
        }
    }
};

const Page& page()
{
    static const Page table;
    return table;
}

constexpr char32_t kReplacement = 0xFFFD;

// The character of the reference at `p` (on its "&"), advancing past it.
std::optional<char32_t> reference(const unsigned char*& p)
{
    // p stays put until the whole reference is accepted, so the caller can take the ampersand
    // literally.
    const auto* at = p + 1;
    if (*at == '#') {
        const bool hex = at[1] == 'x';
        at += hex ? 2 : 1;
        char32_t code = 0;
        const unsigned char* digits = at;
        // Held at 0x110000, one past the last code point, so that a long row of digits cannot wrap
        // round to a valid character; the check below refuses it. For &#1025; the steps are 1, 10,
        // 102, 1025, which is U+0401.
        for (int digit = referenceDigit(char(*at), hex); digit >= 0; digit = referenceDigit(char(*++at), hex))
            code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        if (at == digits || *at != ';' || !isXmlCharacter(code))
            return std::nullopt;
        p = at + 1;
        return code;
    }
    static constexpr std::pair<const char*, char32_t> kNamed[] = {
        {"amp;", U'&'}, {"lt;", U'<'}, {"gt;", U'>'}, {"apos;", U'\''}, {"quot;", U'"'}};
    for (const auto& [name, character] : kNamed) {
        const std::size_t length = std::strlen(name);
        if (std::strncmp(reinterpret_cast<const char*>(at), name, length) == 0) {
            p = at + length;
            return character;
        }
    }
    return std::nullopt;
}

// c is at least 0x80 here: the caller writes ASCII itself, and there is no one-byte form. U+4E2D
// gives E4 B8 AD.
void appendUtf8(QVarLengthArray<char, 256>& out, char32_t c)
{
    if (c < 0x800) {
        out.append(char(0xC0 | c >> 6));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | c >> 12));
        out.append(char(0x80 | (c >> 6 & 0x3F)));
    } else {
        out.append(char(0xF0 | c >> 18));
        out.append(char(0x80 | (c >> 12 & 0x3F)));
        out.append(char(0x80 | (c >> 6 & 0x3F)));
    }
    out.append(char(0x80 | (c & 0x3F)));
}

} // namespace

int referenceDigit(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const std::array<char16_t, 256>& pageCharacters()
{
    return page().characters;
}

// Bytes the tree never holds after a 0x98 read as the replacement character.
char32_t outsideCharacter(const unsigned char*& p)
{
    const unsigned char lead = *p;
    const int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xC2 && lead <= 0xDF ? 1 : -1;
    if (more < 0)
        return kReplacement;
    // The lead keeps five, four or three payload bits for one, two or three following bytes.
    char32_t c = lead & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        // The closing zero fails this test too, so a cut sequence is not read past its end. p has
        // not moved, and the bytes after the marker are then read as ordinary ones.
        if ((p[k] & 0xC0) != 0x80)
            return kReplacement;
        c = c << 6 | (p[k] & 0x3F);
    }
    p += more + 1;
    return c;
}

int pageByteOf(char32_t c)
{
    if (c < 0x80)
        return int(c);
    if (c > 0xFFFF)
        return -1;
    const unsigned char b = page().bytes[c];
    return b != 0 ? b : -1;
}

QString fromTree(const char* bytes, TreeValue kind)
{
    // A byte never becomes more than one UTF-16 unit: a character the page lacks takes three
    // bytes for one unit and five for two, and a reference is longer than its character.
    QString text(qsizetype(std::strlen(bytes)), Qt::Uninitialized);
    QChar* out = text.data();
    const auto& characters = page().characters;
    for (auto p = reinterpret_cast<const unsigned char*>(bytes); *p != 0;) {
        const unsigned char b = *p;
        if (b != '&' && b != static_cast<unsigned char>(kOutsidePage)) {
            *out++ = QChar(b < 0x80 ? char16_t(b) : characters[b]);
            ++p;
            continue;
        }
        std::optional<char32_t> c;
        if (kind == TreeValue::Escaped && b == '&')
            c = reference(p);
        // An ampersand that starts no accepted reference stands for itself, and what follows it is
        // read as plain text.
        if (!c && b == '&')
            c = char32_t(*p++);
        else if (!c)
            c = outsideCharacter(++p);
        if (QChar::requiresSurrogates(*c)) {
            *out++ = QChar(QChar::highSurrogate(*c));
            *out++ = QChar(QChar::lowSurrogate(*c));
        } else {
            *out++ = QChar(char16_t(*c));
        }
    }
    text.truncate(out - text.constData());
    return text;
}

bool treeNameIs(const char* name, QStringView text, Qt::CaseSensitivity cs)
{
    qsizetype i = 0;
    bool same = true;
    forEachCharacter(name, [&](char32_t c) {
        // forEachCharacter cannot be stopped, so after a mismatch the rest of the name is passed
        // over.
        if (!same || i >= text.size()) {
            same = false;
            return;
        }
        char32_t expected = text[i++].unicode();
        if (QChar::isHighSurrogate(expected) && i < text.size() && text[i].isLowSurrogate())
            expected = QChar::surrogateToUcs4(char16_t(expected), text[i++].unicode());
        same = c == expected || (cs == Qt::CaseInsensitive && foldedCase(c) == foldedCase(expected));
    });
    // The name may end first: Ab against Abc matches twice but leaves i at 2 of 3.
    return same && i == text.size();
}

TreeBytes::TreeBytes(QStringView text, TreeValue kind)
{
    m_bytes.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            if (kind == TreeValue::Escaped && u == u'&')
                m_bytes.append("&amp;", 5);
            else if (kind == TreeValue::Escaped && u == u'<')
                m_bytes.append("&lt;", 4);
            else
                m_bytes.append(char(u));
            continue;
        }
        // А to я lie in one run at 0xC0 to 0xFF, so they need no table: Я, U+042F, gives 0xC0 +
        // 0x1F = 0xDF. Ё lies outside the run and goes through pageByteOf.
        if (u >= 0x0410 && u <= 0x044F) {
            m_bytes.append(char(0xC0 + (u - 0x0410)));
            continue;
        }
        if (QChar::isSurrogate(u)) {
            // A lone surrogate goes the way QString::toUtf8 takes it, as "?".
            if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                m_bytes.append(kOutsidePage);
                appendUtf8(m_bytes, QChar::surrogateToUcs4(u, text[++i].unicode()));
            } else {
                m_bytes.append('?');
            }
            continue;
        }
        if (const int b = pageByteOf(u); b >= 0) {
            m_bytes.append(char(b));
            continue;
        }
        // U+4E2D, for one, is held as 98 E4 B8 AD.
        m_bytes.append(kOutsidePage);
        appendUtf8(m_bytes, u);
    }
    m_bytes.append('\0');
}

} // namespace vorn::xmldetail

#pragma once

// The text of the parsed tree; not used outside the module.
//
// Names and values lie in the tree as Windows-1251 bytes, so that a packet is parsed where its
// own bytes lie, never converted as a whole. A character the page lacks stands as the byte 0x98,
// which the page leaves unused and a file may not hold, followed by the character in UTF-8.
// Text and attribute values keep their references ("&amp;", "&#1025;") as the file has them and
// are resolved where a value is taken: the parser never writes a character, so it cannot write
// one the page lacks.

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <array>

namespace vorn::xmldetail {

inline constexpr char kOutsidePage = '\x98';

// Whether the tree holds the bytes with their references (text and attribute values) or as
// they are (names, comments, CDATA, instructions).
enum class TreeValue { Raw, Escaped };

// The bytes as text, references resolved for an escaped value. A reference that names no
// character XML allows stays as it stands, as the parser keeps what it does not take.
QString fromTree(const char* bytes, TreeValue kind);

// The value of a digit of a character reference ("&#65;", "&#x41;"), -1 for any other byte.
int referenceDigit(char c, bool hex);

// The page's byte of a character, -1 when the page lacks it.
int pageByteOf(char32_t c);

// The page's characters by byte.
const std::array<char16_t, 256>& pageCharacters();

// The character that follows a 0x98, advancing past it.
char32_t outsideCharacter(const unsigned char*& p);

// Calls f with each character of the tree's bytes.
template <class F>
void forEachCharacter(const char* bytes, F&& f)
{
    const auto& characters = pageCharacters();
    for (auto p = reinterpret_cast<const unsigned char*>(bytes); *p != 0;) {
        const unsigned char b = *p++;
        if (b < 0x80)
            f(char32_t(b));
        else if (b != static_cast<unsigned char>(kOutsidePage))
            f(char32_t(characters[b]));
        else
            f(outsideCharacter(p));
    }
}

// The character folded as a comparison without regard to case folds it; names are mostly ASCII
// and Russian letters.
inline char32_t foldedCase(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c >= 0x0430 && c <= 0x044F)
        return c;
    return QChar::toCaseFolded(c);
}

// Whether the tree's name is the text, character for character.
bool treeNameIs(const char* name, QStringView text, Qt::CaseSensitivity cs);

// A text as the tree holds it, "&" and "<" as references in an escaped value; kept on the stack
// when short: names and values are set by the hundred thousand when a packet is built.
class TreeBytes {
public:
    TreeBytes(QStringView text, TreeValue kind);
    const char* data() const { return m_bytes.constData(); }

private:
    QVarLengthArray<char, 256> m_bytes;
};

} // namespace vorn::xmldetail

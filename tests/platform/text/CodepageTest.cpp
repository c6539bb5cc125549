/*
 * Checks the conversions between QString and the single-byte pages Windows-1251 and DOS 866, and
 * the ordering of Windows-1251 text. The encode and decode tests compare against literal bytes and
 * against a round trip, so an error that cancels itself out in both directions still shows. The
 * OEM and ANSI tests then use encode and decode to build their input and expected values, so a
 * failure there is best read after the earlier ones pass. The last two tests cover the order of Ё
 * and ё, first on whole strings and then on single bytes.
 */
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <array>

using namespace vorn;

namespace codepage_test {
namespace {

const QString kAlphabet = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");

// Takes ints because a braced constant such as 0xC0 would be a narrowing error where char is
// signed; the cast keeps the bit pattern.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

TEST(Codepage, EveryCyrillicLetterRoundTripsInBothPages)
{
    for (Codepage page : {Codepage::Cp1251, Codepage::Cp866}) {
        const QByteArray encoded = encode(kAlphabet, page);
        // Both pages use one byte per letter, so 66 letters must give 66 bytes.
        ASSERT_EQ(encoded.size(), kAlphabet.size());
        // The alphabet holds no question mark, so one in the result would be a letter replaced as
        // unmappable.
        EXPECT_FALSE(encoded.contains('?'));
        EXPECT_EQ(decode(encoded, page), kAlphabet);
        EXPECT_TRUE(isEncodable(kAlphabet, page));
    }
}

TEST(Codepage, KnownBytesOfBothPages)
{
    struct Case { QString text; Codepage page; QByteArray expected; };
    const Case cases[] = {
        {QStringLiteral("АЯая"), Codepage::Cp1251, bytes({0xC0, 0xDF, 0xE0, 0xFF})},
        {QStringLiteral("Ёё№"), Codepage::Cp1251, bytes({0xA8, 0xB8, 0xB9})},
        {QStringLiteral("АЯапря"), Codepage::Cp866, bytes({0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF})},
        {QStringLiteral("Ёё№"), Codepage::Cp866, bytes({0xF0, 0xF1, 0xFC})},
        {QStringLiteral("A1 z"), Codepage::Cp866, QByteArray("A1 z")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.text, c.page), c.expected) << c.text.toStdString();
        EXPECT_EQ(decode(c.expected, c.page), c.text) << c.text.toStdString();
    }
}

TEST(Codepage, AllBytesOfWindows1251RoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // This needs decode to give each of the 256 bytes its own character, even 0x98, to which
    // Windows-1251 assigns none.
    EXPECT_EQ(encode(decode(all, Codepage::Cp1251), Codepage::Cp1251), all);
}

TEST(Codepage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(encode(QStringLiteral("a\u4E2Db"), Codepage::Cp1251), QByteArray("a?b"));
    // U+2554 is a box-drawing character, which the DOS page has and Windows-1251 lacks.
    EXPECT_FALSE(isEncodable(QStringLiteral("\u2554"), Codepage::Cp1251));
    EXPECT_TRUE(isEncodable(QStringLiteral("\u2554"), Codepage::Cp866));
}

TEST(Codepage, OemAnsiConvertsByteForByteAndKeepsLength)
{
    const QByteArray oem = encode(kAlphabet, Codepage::Cp866);
    EXPECT_EQ(oemToAnsi(oem), encode(kAlphabet, Codepage::Cp1251));
    EXPECT_EQ(ansiToOem(encode(kAlphabet, Codepage::Cp1251)), oem);

    // The text form: DOS bytes that were read as Windows-1251 come out as the right letters.
    const QString misread = decode(oem, Codepage::Cp1251);
    // DOS А is 0x80, which Windows-1251 reads as Ђ; OemAnsi has to take Ђ back to 0x80 and give А.
    EXPECT_EQ(OemAnsi(misread), kAlphabet);
    EXPECT_EQ(AnsiOem(kAlphabet), misread);

    EXPECT_TRUE(OemAnsi(QString()).isEmpty());
    for (const QString& s : {QStringLiteral("x"), QStringLiteral("Улица Ленина, д. 5"), QString(300, u'Ж')})
        EXPECT_EQ(OemAnsi(s).size(), s.size());
}

TEST(Codepage, ZeroByteEndsTheConvertedPart)
{
    const QByteArray oem = bytes({0x80, 0x00, 0x81});
    // Only 0x80 before the zero is converted, to 0xC0. The 0x81 after it comes out as zero, not as
    // 0xC1, while the length stays 3.
    EXPECT_EQ(oemToAnsi(oem), bytes({0xC0, 0x00, 0x00}));
}

TEST(Codepage, CompareAnsiFollowsWindows1251BytesWithYoInItsPlaceInTheAlphabet)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        {"А", "Б", -1},      // C0 < C1
        {"Я", "а", -1},      // capitals before small letters
        {"Е", "Ё", -1},      // Ё (A8) comes right after Е (C5), not before А
        {"Ё", "Ж", -1},
        {"ЕГОРОВ", "ЁЛКИНА", -1},
        {"ЁЛКИНА", "ЖУКОВ", -1},
        {"ВАСИЛЬЕВА", "ЁЛКИНА", -1},
        {"ЕЯ", "Ё", -1},     // the letter decides before what follows it
        {"е", "ё", -1},      // ё (B8) right after е (E5)
        {"ё", "ж", -1},
        {"Я", "ё", -1},
        {"№", "Ё", -1},      // the signs between them keep their order
        {"Z", "А", -1},      // Latin before Cyrillic
        {"ИВАНОВ", "ИВАНОВА", -1},
        {"abc", "abc", 0},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        const int r = compareAnsi(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to -1, 0 or 1, since only its sign is being tested; the swapped call
        // below must give the opposite sign, or 0 again for equal strings.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = compareAnsi(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// Keys of order bytes compare byte by byte: the order must be a permutation that moves
// only Ё and ё, and turns back exactly.
TEST(Codepage, OrderBytesMoveOnlyYoAndTurnBack)
{
    const unsigned char yoUpper = 0xA8, yoLower = 0xB8, yeUpper = 0xC5, yeLower = 0xE5, zhUpper = 0xC6, zhLower = 0xE6;
    std::array<bool, 256> taken{};
    for (int b = 0; b < 256; ++b) {
        const unsigned char order = ansiOrderByte(static_cast<unsigned char>(b));
        // 256 bytes with no order value used twice fill all 256 places, which makes the mapping a
        // permutation.
        EXPECT_FALSE(taken[order]) << b;
        taken[order] = true;
        EXPECT_EQ(ansiStoredByte(order), b);
        for (int c = b + 1; c < 256; ++c) {
            // Pairs with Ё or ё are left out because those two do move; every other pair must keep
            // its byte order strictly.
            if (b == yoUpper || b == yoLower || c == yoUpper || c == yoLower)
                continue;
            EXPECT_LT(order, ansiOrderByte(static_cast<unsigned char>(c))) << b << " " << c;
        }
    }
    // Taking A8 and B8 out of their old places moves Е from C5 down to C3, so Ё gets C4 and Ж gets
    // C5. In small letters е gets E4, ё gets E5 and ж stays at E6.
    EXPECT_EQ(ansiOrderByte(yoUpper), ansiOrderByte(yeUpper) + 1);
    EXPECT_EQ(ansiOrderByte(zhUpper), ansiOrderByte(yoUpper) + 1);
    EXPECT_EQ(ansiOrderByte(yoLower), ansiOrderByte(yeLower) + 1);
    EXPECT_EQ(ansiOrderByte(zhLower), ansiOrderByte(yoLower) + 1);
}

} // namespace
} // namespace codepage_test

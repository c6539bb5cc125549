/*
 * Checks the string helpers for padding, searching from the end, Russian upper case and
 * fixed-width fields. PadL and PadR leave a text alone when it is already long enough, while
 * fitRight also cuts it, so the two are not interchangeable.
 */
#include "platform/text/Strings.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace strings_test {

TEST(Strings, PadLeftAndRightNeverCut)
{
    struct Case { QString s; QChar ch; int len; QString left; QString right; };
    // A length below that of the text, even a negative one, returns the text unchanged.
    const Case cases[] = {
        {QStringLiteral("12345"), u'0', 3, QStringLiteral("12345"), QStringLiteral("12345")},
        {QStringLiteral("7"), u'0', 5, QStringLiteral("00007"), QStringLiteral("70000")},
        {QString(), u' ', 2, QStringLiteral("  "), QStringLiteral("  ")},
        {QStringLiteral("ИВАНОВ"), u' ', 8, QStringLiteral("  ИВАНОВ"), QStringLiteral("ИВАНОВ  ")},
        {QStringLiteral("abc"), u'*', 3, QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("abc"), u'*', -1, QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadL(c.s, c.ch, c.len), c.left) << c.s.toStdString() << " " << c.len;
        EXPECT_EQ(PadR(c.s, c.ch, c.len), c.right) << c.s.toStdString() << " " << c.len;
    }
}

TEST(Strings, PosEndFindsTheLastOccurrenceOverlapsIncluded)
{
    struct Case { QString sub; QString s; int expected; };
    // Positions count from 1, and 0 means not found, which is also the answer for an empty needle
    // or an empty text. In "aaa" the last "aa" starts at position 2, overlapping the one at 1.
    const Case cases[] = {
        {QStringLiteral(" "), QStringLiteral("ПРИКАЗ N 12 ОТ"), 12},
        {QStringLiteral("aa"), QStringLiteral("aaa"), 2},
        {QStringLiteral("xyz"), QStringLiteral("abc"), 0},
        {QString(), QStringLiteral("abc"), 0},
        {QStringLiteral("abc"), QString(), 0},
        {QStringLiteral("\\"), QStringLiteral("C:\\a\\b.xml"), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosEnd(c.sub, c.s), c.expected) << c.sub.toStdString() << " in " << c.s.toStdString();
}

TEST(Strings, UpperRuKeepsLengthAndCoversYo)
{
    // The letter ё lies outside the contiguous а to я block of Unicode, so a plain shift of that
    // range would miss it.
    EXPECT_EQ(upperRu(QStringLiteral("ёлкин пётр abc")), QStringLiteral("ЁЛКИН ПЁТР ABC"));
    EXPECT_EQ(upperRu(QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя")),
              QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
}

TEST(Strings, FitRightCutsAndPads)
{
    EXPECT_EQ(fitRight(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(fitRight(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
}

} // namespace strings_test

#include "platform/sql/AnsiCollation.h"

#include "platform/text/Codepage.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vorn;

namespace ansi_collation_test {
namespace {

int sign(int x)
{
    return (x > 0) - (x < 0);
}

int compare(const QString& a, const QString& b)
{
    return sign(compareAnsiUtf8(a.toUtf8(), b.toUtf8()));
}

TEST(AnsiCollation, OrdersAsTheTagsWithBlankPadding)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    const Case cases[] = {
        {u"Андреев", u"Андреев", 0},
        {u"Андреев", u"Андреев   ", 0},      // trailing blanks do not count
        {u"Андреев", u"Андреева", -1},
        {u"Ёлкин", u"Андреев", 1},           // Ё stands after Е, not where the code page puts it
        {u"Ёлкин", u"Ежов", 1},
        {u"Ёлкин", u"Жуков", -1},
        {u"ёлкин", u"Ёлкин", 1},             // small letters after capitals
        {u"ёлкин", u"ежов", 1},
        {u"Яковлев", u"яковлев", -1},        // capitals first, as in the tags
        {u"Z", u"А", -1},                    // Latin below Cyrillic
        {u"АБ", u"А!", 1},                   // "А " + padding vs "А!": blank below '!'
        {u"", u"   ", 0},
        {u"Ж", u"Жж", -1},
        {u"€", u"\u2603", 1},               // € is 0x88, a snowman has no byte and counts as '?'
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        EXPECT_EQ(compare(a, b), c.expected) << a.toStdString() << " vs " << b.toStdString();
        EXPECT_EQ(compare(b, a), -c.expected) << b.toStdString() << " vs " << a.toStdString();
    }
}

TEST(AnsiCollation, AgreesWithTheTextOrderOfTrimmedValues)
{
    const QStringList words = {QStringLiteral("Петров"), QStringLiteral("Петрова"), QStringLiteral("петров"),
                               QStringLiteral("Ёж"), QStringLiteral("ёж"), QStringLiteral("Ежов"),
                               QStringLiteral("Abc"), QStringLiteral("abc"), QStringLiteral("123"),
                               QStringLiteral("Ъ-1"), QStringLiteral("Ъ")};
    for (const QString& a : words) {
        for (const QString& b : words)
            EXPECT_EQ(compare(a, b), sign(compareAnsi(a, b))) << a.toStdString() << " vs " << b.toStdString();
    }
}

} // namespace
} // namespace ansi_collation_test

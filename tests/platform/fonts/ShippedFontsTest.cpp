#include "platform/fonts/ShippedFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace vorn::shipped_fonts_test {
namespace {

TEST(ShippedFonts, EveryNamedFamilyStandsForAShippedOne)
{
    struct Case {
        const char* named;
        const char* shipped;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},          {"Tahoma", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},  {"Verdana", "Liberation Sans"},
        {"times new roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {" Liberation Mono ", "Liberation Mono"}, {"Wingdings", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        const QString named = QString::fromLatin1(c.named);
        EXPECT_EQ(shippedFamily(named), QString::fromLatin1(c.shipped)) << c.named;
        EXPECT_EQ(QFontInfo(QFont(shippedFamily(named))).family(), QString::fromLatin1(c.shipped)) << c.named;
    }
}

// The test programs start as the program does: whatever fonts the machine has, only the
// shipped ones are seen, a Windows family asked for directly lands on its twin, and the
// windows draw in the interface font.
TEST(ShippedFonts, OnlyTheShippedFontsAreSeen)
{
    const QStringList generic = {QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    for (const QString& family : QFontDatabase::families()) {
        EXPECT_TRUE(family.startsWith(QStringLiteral("Liberation ")) || generic.contains(family))
            << family.toStdString();
    }
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QApplication::font().pointSize(), 8);
}

} // namespace
} // namespace vorn::shipped_fonts_test

#include "persons/Snils.h"
#include "persons/StoredNumberForm.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::snils_test {
namespace {

const char* nameOf(SnilsCheck check)
{
    switch (check) {
    case SnilsCheck::NoNumber: return "no number";
    case SnilsCheck::Valid: return "valid";
    case SnilsCheck::Invalid: return "invalid";
    }
    return "?";
}

TEST(Snils, TheCheckNumberOfTheNineDigits)
{
    struct Case { QString text; SnilsCheck check; };
    const Case cases[] = {
        {u"   -   -      "_s, SnilsCheck::NoNumber}, // an untouched edit
        {QString(), SnilsCheck::NoNumber},               // a stored empty number
        {u"123-456-789 64"_s, SnilsCheck::Valid},         // sum 165
        {u"123-456-789 6 "_s, SnilsCheck::Invalid},       // a check digit erased
        {u"123-456-78  64"_s, SnilsCheck::Invalid},       // a digit erased
        {u"   -   -    64"_s, SnilsCheck::Invalid},       // only the check number
        {u"123-456-789   "_s, SnilsCheck::Invalid},       // no check number
        {u"119-300-010 00"_s, SnilsCheck::Valid},         // sum 100 counts as 0
        {u"119-300-011 00"_s, SnilsCheck::Valid},         // sum 101
        {u"119-300-010 01"_s, SnilsCheck::Invalid},
        {u"001-001-001 12"_s, SnilsCheck::Valid},         // small numbers are checked too
        {u"001-001-001 00"_s, SnilsCheck::Invalid},
        {u"000-000-000 00"_s, SnilsCheck::Valid},
        {u"000-000-001 01"_s, SnilsCheck::Valid},
        {u"000-000-007 07"_s, SnilsCheck::Valid},         // check digits compare by value
        {u"000-000-007 7 "_s, SnilsCheck::Invalid},
        {u"112-233-445 95"_s, SnilsCheck::Valid},
        {u"112-233-445 59"_s, SnilsCheck::Invalid},
        {u"12A-456-789 64"_s, SnilsCheck::Invalid},       // pasted text
        {u"123-456-789 6x"_s, SnilsCheck::Invalid},
        {u"١٢٣-456-789 64"_s, SnilsCheck::Invalid},       // digits of another script
        {u"123-456-789 64 "_s, SnilsCheck::Invalid},      // longer than an edit holds
        {u"123-456-789 64"_s.left(13), SnilsCheck::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(nameOf(Proverka_snils(c.text)), nameOf(c.check)) << c.text.toStdString();
}

TEST(Snils, AnEditWithoutDigitsIsStoredEmpty)
{
    EXPECT_EQ(snilsToStore(u"   -   -      "_s), QString());
    EXPECT_EQ(snilsToStore(u"123-456-789 64"_s), u"123-456-789 64"_s) << "stored as it stands";
    EXPECT_EQ(snilsToStore(u"000-000-000 00"_s), u"000-000-000 00"_s);
    EXPECT_EQ(snilsToStore(u"123-   -      "_s), u"123-   -      "_s);
}

TEST(Snils, ANumberWithoutSeparatorsInTheStoredForm)
{
    EXPECT_EQ(Format_snils(1), u"000-000-000 01"_s);
    EXPECT_EQ(Format_snils(12345678964), u"123-456-789 64"_s);
    EXPECT_EQ(Format_snils(99999999999), u"999-999-999 99"_s);
    EXPECT_EQ(Format_snils(11930001000), u"119-300-010 00"_s);
    EXPECT_FALSE(Format_snils(0).has_value());
    EXPECT_FALSE(Format_snils(-12345678964).has_value());
    EXPECT_FALSE(Format_snils(100000000000).has_value()) << "twelve digits do not fit";
}

} // namespace
TEST(Snils, TheElevenDigitsNameThePerson)
{
    struct Case { QString text; std::optional<QString> digits; };
    const Case cases[] = {
        {u"123-456-789 64"_s, u"12345678964"_s},
        {u"12345678964"_s, u"12345678964"_s},      // typed without separators
        {u" 123-456-789 64 "_s, u"12345678964"_s}, // blanks around
        {u"123 456 789 64"_s, u"12345678964"_s},
        {u"123-456-789 6"_s, std::nullopt},        // a digit short
        {u"123-456-789 641"_s, std::nullopt},      // a digit over
        {u"123-456-789 6x"_s, std::nullopt},
        {u"١٢٣-456-789 64"_s, std::nullopt},
        {QString(), std::nullopt},
        {u"   -   -      "_s, std::nullopt},
        {u"000-000-000 00"_s, std::nullopt},       // zeros: no number
        {u"00000000000"_s, std::nullopt},
        {u"000-000-000 01"_s, u"00000000001"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snilsDigits(c.text), c.digits) << c.text.toStdString();
    for (const QString& none : {QString(), u"   -   -      "_s, u"000-000-000 00"_s, u" 00000000000"_s})
        EXPECT_TRUE(namesNoPerson(none)) << none.toStdString();
    for (const QString& some : {u"123-456-789 64"_s, u"000-000-000 01"_s, u"12-3"_s, u"abc"_s})
        EXPECT_FALSE(namesNoPerson(some)) << some.toStdString();
}

// Any spelling of a number's eleven digits goes out in the stored form; what is no number is
// given back as it is, never made into one.
TEST(Snils, AnySpellingOfANumberInTheStoredForm)
{
    struct Case { QString text; QString stored; };
    const Case cases[] = {
        {u"11223344595"_s, u"112-233-445 95"_s},
        {u"112 233 445 95"_s, u"112-233-445 95"_s},
        {u" 112-233-445 95 "_s, u"112-233-445 95"_s},
        {u"112-233-445 95"_s, u"112-233-445 95"_s},
        {u"00000000001"_s, u"000-000-000 01"_s},
        {u"12345678965"_s, u"123-456-789 65"_s},   // a wrong check number is the caller's to refuse
        {u"1234567"_s, u"1234567"_s},
        {u"123-456-789 6x"_s, u"123-456-789 6x"_s},
        {u"00000000000"_s, u"00000000000"_s},      // zeros name nobody
        {u"   -   -      "_s, u"   -   -      "_s},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snilsInStoredForm(c.text), c.stored) << c.text.toStdString();
}

// The numbers left as stored are named in a message box that does not scroll: ten of them, and
// the rest counted.
TEST(StoredNumberFormTest, TheReportNamesTenAndCountsTheRest)
{
    StoredNumberForm result;
    EXPECT_TRUE(unformedNumbersReport(result).isEmpty());
    for (int i = 1; i <= 12; ++i)
        result.leftAsStored.append({u"ИВАНОВ"_s, u"ИВАН"_s, QString(), u"12-%1"_s.arg(i)});
    const QStringList lines = unformedNumbersReport(result).split(u'\r');
    ASSERT_EQ(lines.size(), 2 + 10 + 1);
    EXPECT_EQ(lines.at(2), u"   ИВАНОВ ИВАН: 12-1"_s);
    EXPECT_EQ(lines.at(11), u"   ИВАНОВ ИВАН: 12-10"_s);
    EXPECT_EQ(lines.last(), u"   и еще 2"_s);
}

} // namespace vorn::snils_test

/*
 * Checks that counted puts a number before the Russian noun form which that number calls for.
 */
#include "platform/text/Counts.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace counts_test {

TEST(Counts, NounFollowsTheLastTwoDigits)
{
    struct Case { qint64 count; QString expected; };
    // The teens go first: 11, 12, 14 and 111 take форм. Otherwise a last digit of 1 gives форма,
    // as in 101, and 2 or 4 gives формы.
    const Case cases[] = {
        {0, u"0 форм"_s},     {1, u"1 форма"_s},     {2, u"2 формы"_s},     {4, u"4 формы"_s},
        {5, u"5 форм"_s},     {10, u"10 форм"_s},    {11, u"11 форм"_s},    {12, u"12 форм"_s},
        {14, u"14 форм"_s},   {15, u"15 форм"_s},    {20, u"20 форм"_s},    {21, u"21 форма"_s},
        {22, u"22 формы"_s},  {25, u"25 форм"_s},    {101, u"101 форма"_s}, {111, u"111 форм"_s},
        {112, u"112 форм"_s}, {1004, u"1004 формы"_s}, {1011, u"1011 форм"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(counted(c.count, kFormsNoun), c.expected) << c.count;
}

} // namespace counts_test

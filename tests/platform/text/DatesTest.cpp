/*
 * Checks how dates are written, parsed, turned into eight-character keys and counted in days. A
 * null QDate stands for a blank date throughout, apart from both the zero date of 30.12.1899 and a
 * failed parse. The tests that fix the current day change state which outlives them, so each ends
 * by passing a null date to setTodayForTests.
 */
#include "platform/text/Dates.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace dates_test {

TEST(Dates, BlankAndZeroDatesStayApart)
{
    EXPECT_TRUE(isBlankDate(QDate()));
    EXPECT_FALSE(isBlankDate(zeroDate()));
    EXPECT_EQ(dateToStr(QDate()), QString());
    EXPECT_EQ(dateToStr(zeroDate()), QStringLiteral("30.12.1899"));
}

TEST(Dates, TextOfADateIsDayMonthAndFourDigitYear)
{
    // Qt's own formatting is the reference here, also for years before 1 and above 9999.
    for (const QDate& date : {QDate(2011, 4, 1), QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31),
                              QDate(-44, 3, 15), QDate(10000, 1, 1)})
        EXPECT_EQ(dateToStr(date), date.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(dateToStr(QDate(5, 2, 3)), QStringLiteral("03.02.0005"));
}

TEST(Dates, ParsingTypedText)
{
    setTodayForTests(QDate(2026, 12, 13));
    // Blank input such as the empty mask gives a null date inside the optional, while text that is
    // no date gives nullopt.
    struct Case { const char* text; std::optional<QDate> expected; };
    const Case cases[] = {
        {"01.02.2010", QDate(2010, 2, 1)},
        {"1.2.2010", QDate(2010, 2, 1)},
        {"31.12.09", QDate(2009, 12, 31)},
        {"29.02.2008", QDate(2008, 2, 29)},
        {"  .  .    ", QDate()},
        {"", QDate()},
        {"29.02.2009", std::nullopt},
        {"32.01.2010", std::nullopt},
        {"01.13.2010", std::nullopt},
        {"01.01.201", std::nullopt},
        {"01/01/2010", std::nullopt},
        {"abc", std::nullopt},
        {"01.01.2010x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strToDate(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Brings back the real clock; the EXPECT checks above do not stop the test on failure, so this
    // line is still reached.
    setTodayForTests(QDate());
}

TEST(Dates, DtosBothWays)
{
    EXPECT_EQ(DTOS(QDate(2010, 3, 7)), QStringLiteral("20100307"));
    // Eight spaces keep a blank key as wide as a dated one.
    EXPECT_EQ(DTOS(QDate()), QStringLiteral("        "));
    EXPECT_EQ(dateFromDtos(QStringLiteral("20100307")), QDate(2010, 3, 7));
    EXPECT_EQ(dateFromDtos(QStringLiteral("        ")), QDate());
    EXPECT_FALSE(dateFromDtos(QStringLiteral("20101307")).has_value());
    EXPECT_FALSE(dateFromDtos(QStringLiteral("2010030")).has_value());
}

TEST(Dates, DayArithmeticAndInjectedToday)
{
    // The first day is not counted: 365 days in 2010 give 364.
    EXPECT_EQ(daysBetween(QDate(2010, 1, 1), QDate(2010, 12, 31)), 364);
    EXPECT_EQ(daysBetween(QDate(2010, 3, 1), QDate(2010, 2, 28)), -1);
    setTodayForTests(QDate(2011, 5, 6));
    EXPECT_EQ(today(), QDate(2011, 5, 6));
    EXPECT_EQ(now(), QDateTime(QDate(2011, 5, 6), QTime(12, 0))) << "the clock stands with the day";
    setTodayForTests(QDate());
    EXPECT_EQ(today(), QDate::currentDate());
    EXPECT_LE(qAbs(now().secsTo(QDateTime::currentDateTime())), 5) << "and runs again after it";
}

} // namespace dates_test

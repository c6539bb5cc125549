#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vorn {

// Dates of the program are QDate. Two "no date" values stay apart:
//  - the blank date (an empty field, an untouched date edit) is an invalid QDate;
//  - the zero date 30.12.1899, which the program's arithmetic yields from a zero day count.
QDate zeroDate();
bool isBlankDate(const QDate& d);

// "dd.MM.yyyy"; the blank date gives the empty text.
QString dateToStr(const QDate& d);

// Text as typed: "d.M.yyyy" or "dd.MM.yyyy" (a two-digit year is taken in the current
// century). Blanks and the empty mask "  .  .    " give the blank date; anything else that
// is not a real date gives nothing.
std::optional<QDate> strToDate(const QString& text);

// "yyyyMMdd"; the blank date gives eight blanks, as a key part needs.
QString DTOS(const QDate& d);
// The reverse of DTOS; eight blanks give the blank date, other bad text nothing.
std::optional<QDate> dateFromDtos(const QString& text);

// Whole days from a to b (b - a); both must be real dates.
qint64 daysBetween(const QDate& a, const QDate& b);

// Today's date; tests may fix it.
QDate today();
void setTodayForTests(const QDate& d); // an invalid date returns to the clock
// The moment now; noon of today while today is fixed.
QDateTime now();

} // namespace vorn

/*
 * Converts dates to and from typed text and key text, and supplies the current day and moment.
 * today() and now() share one setting, g_fixedToday, and strToDate takes its century from today(),
 * so fixing the day also changes how two-digit years are read. Both parsers keep blank text (an
 * invalid QDate) apart from bad text (nullopt).
 */
#include "platform/text/Dates.h"

#include <QRegularExpression>

namespace vorn {
namespace {
// Invalid until set, which makes today() and now() read the clock.
QDate g_fixedToday;
} // namespace

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

bool isBlankDate(const QDate& d)
{
    return !d.isValid();
}

QString dateToStr(const QDate& d)
{
    if (!d.isValid())
        return QString();
    int year = 0;
    int month = 0;
    int day = 0;
    d.getDate(&year, &month, &day);
    // The digits written below have room for just four year digits and no sign.
    if (year < 1 || year > 9999)
        return d.toString(QStringLiteral("dd.MM.yyyy"));
    // Packets and lists write dates by the ten thousand; the locale machinery is not needed.
    const char16_t text[10] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'.',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'.',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    // The length is passed because the array has no closing zero.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

std::optional<QDate> strToDate(const QString& text)
{
    QString t = text;
    // Blanks go from inside the text too, so the empty mask shrinks to ".." and " 1. 2.2024" still
    // reads.
    t.remove(u' ');
    if (t.isEmpty() || t == QStringLiteral(".."))
        return QDate();
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // With today in 2024, "05" gives 5 + 2000 = 2005, and "99" gives 2099, not 1999.
    if (m.captured(3).size() == 2)
        year += today().year() / 100 * 100;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString DTOS(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

std::optional<QDate> dateFromDtos(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    if (text.size() != 8)
        return std::nullopt;
    // toInt accepts a sign, so without this check "2024+1+2" would pass as a date.
    for (QChar c : text) {
        if (!c.isDigit())
            return std::nullopt;
    }
    const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

qint64 daysBetween(const QDate& a, const QDate& b)
{
    return a.daysTo(b);
}

QDate today()
{
    return g_fixedToday.isValid() ? g_fixedToday : QDate::currentDate();
}

QDateTime now()
{
    return g_fixedToday.isValid() ? QDateTime(g_fixedToday, QTime(12, 0)) : QDateTime::currentDateTime();
}

void setTodayForTests(const QDate& d)
{
    g_fixedToday = d;
}

} // namespace vorn

/*
 * Converts between the fixed-width bytes of a table field and Qt values. Reading trims the
 * padding, parses by field type and turns blank or malformed bytes into nothing, which read() then
 * maps to null, zero or false. Writing goes the other way: write() picks the form by field type,
 * tries a quick path for whole numbers and common dates, and falls back to slower conversions that
 * can also explain a refusal. No state is kept between calls; the caller owns the field's bytes
 * and passes views or a destination as wide as the field.
 */
#include "platform/dbf/DbfValues.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vorn::dbfvalue {

namespace {

// NUL counts as padding like a space, so a field filled with zero bytes reads as blank.
bool isPad(char c)
{
    return c == ' ' || c == '\0';
}

QByteArrayView trimmed(QByteArrayView b)
{
    qsizetype from = 0;
    qsizetype to = b.size();
    while (from < to && isPad(b[from]))
        ++from;
    while (to > from && isPad(b[to - 1]))
        --to;
    // A view into the caller's bytes, not a copy; when all of it is padding, from meets to and the
    // view is empty.
    return b.sliced(from, to - from);
}

QByteArrayView trimmedRight(QByteArrayView b)
{
    qsizetype to = b.size();
    while (to > 0 && isPad(b[to - 1]))
        --to;
    return b.first(to);
}

bool isBlank(QByteArrayView b)
{
    return trimmed(b).isEmpty();
}

// Needs at least eight bytes, as they are read without a length check. "20240315" gives the parts
// 2024, 3 and 15; a character that is no digit, a blank among them, ends it with an invalid date.
QDate storedDate(QByteArrayView b)
{
    int parts[3] = {0, 0, 0};
    const int lengths[3] = {4, 2, 2};
    int at = 0;
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < lengths[p]; ++i, ++at) {
            const char c = b[at];
            if (c < '0' || c > '9')
                return {};
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]); // invalid for 00000000 and other non-dates
}

std::optional<bool> logicalOf(QChar c)
{
    switch (c.toUpper().unicode()) {
    case u'T': case u'Y': case u'1': return true;
    case u'F': case u'N': case u'0': return false;
    default: return std::nullopt;
    }
}

// The number as dBase writes it, before right alignment; an error text when it is no number.
std::optional<QString> numberText(const DbfField& field, const QVariant& value, QString* error)
{
    // Whole values get their zeros as text, with no trip through a double: 12 with two decimals is
    // "12.00".
    const auto withDecimals = [&](const QString& whole) {
        return field.decimals > 0 ? whole + u'.' + QString(field.decimals, u'0') : whole;
    };
    if (value.typeId() == QMetaType::Bool)
        return withDecimals(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    // Taken before the other whole kinds, since toLongLong() could not hold values above the
    // signed 64-bit range.
    if (value.typeId() == QMetaType::ULongLong)
        return withDecimals(QString::number(value.toULongLong()));
    if (isIntegerValue(value))
        return withDecimals(QString::number(value.toLongLong()));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double x = value.toDouble();
        if (!std::isfinite(x)) {
            *error = QStringLiteral("поле %1: значение не является конечным числом").arg(field.name);
            return std::nullopt;
        }
        return formatFixed(x, field.decimals);
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        // Empty text is no error: the empty string becomes a field of blanks in write().
        if (text.isEmpty())
            return QString();
        // Whole text is tried first so that long digit strings are not rounded by a double. The
        // vorn:: prefix picks the parsers for text, not the ones for stored bytes in this
        // namespace.
        if (const auto whole = vorn::parseInteger(text))
            return withDecimals(QString::number(*whole));
        if (const auto x = vorn::parseNumber(text))
            return formatFixed(*x, field.decimals);
        *error = QStringLiteral("поле %1: «%2» не является числом").arg(field.name, text);
        return std::nullopt;
    }
    *error = QStringLiteral("поле %1: значение типа %2 не является числом")
                 .arg(field.name, QString::fromLatin1(value.typeName()));
    return std::nullopt;
}

// A whole number (or a logical as 1 and 0) right-aligned into the field as numberText would
// give it, without the strings between; false, nothing written, when it does not fit (the
// slow way then tells why).
bool writeWhole(const DbfField& field, const QVariant& value, char* dest)
{
    const bool logical = value.typeId() == QMetaType::Bool;
    if (!logical && !isIntegerValue(value))
        return false;
    std::array<char, 64> text {};
    char* const last = text.data() + text.size();
    std::to_chars_result digits {};
    if (logical)
        digits = std::to_chars(text.data(), last, value.toBool() ? 1 : 0);
    else if (value.typeId() == QMetaType::ULongLong)
        digits = std::to_chars(text.data(), last, value.toULongLong());
    else
        digits = std::to_chars(text.data(), last, value.toLongLong());
    char* end = digits.ptr;
    if (field.decimals > 0) {
        // The point needs a place besides the zeros, hence >= and not >. After 20 digits 44 places
        // are left, enough for the point and 43 decimals; more than that goes the slow way.
        if (field.decimals >= last - end)
            return false;
        *end++ = '.';
        end = std::fill_n(end, field.decimals, '0');
    }
    const auto length = int(end - text.data());
    // Checked before dest is touched, so the caller can still report an error over unchanged
    // bytes. With width 8 and two decimals, 12 becomes "12.00", five characters after three
    // blanks.
    if (length > field.width)
        return false;
    std::memset(dest, ' ', std::size_t(field.width - length));
    std::memcpy(dest + (field.width - length), text.data(), std::size_t(length));
    return true;
}

std::optional<QDate> dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Empty text is an invalid date inside a filled optional, which write() stores as blanks;
        // an empty optional means the value is no date at all.
        if (text.isEmpty())
            return QDate();
        if (auto d = strToDate(text))
            return d;
        return dateFromDtos(text);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> parseNumber(QByteArrayView stored)
{
    QByteArrayView t = trimmed(stored);
    // from_chars takes a minus but not a plus, so the plus is cut off first.
    if (!t.isEmpty() && t[0] == '+')
        t = t.sliced(1);
    if (t.isEmpty())
        return std::nullopt;
    double x = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    // Parsing must reach the end of the text, so "12 3" is refused and not read as 12. from_chars
    // also accepts "inf" and "nan", which the last test turns away.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

std::optional<qint64> parseInteger(QByteArrayView stored)
{
    QByteArrayView t = trimmed(stored);
    if (!t.isEmpty() && t[0] == '+')
        t = t.sliced(1);
    if (t.isEmpty())
        return std::nullopt;
    qint64 x = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    // "5.00" stops at the point and gives nothing here, as does a number outside the qint64 range;
    // readNumber() then tries such text as a double.
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return x;
}

bool isIntegerValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

std::optional<Number> readNumber(const DbfField& field, QByteArrayView stored)
{
    if (field.decimals == 0) {
        // Read as an integer first, because a double would lose digits above 2^53.
        if (const auto whole = parseInteger(stored))
            return *whole;
    }
    const auto x = parseNumber(stored);
    if (!x)
        return std::nullopt;
    // Brings "5.00" in a field without decimals back to the whole 5, while "5.5" stays a double.
    // The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow.
    if (field.decimals == 0 && std::abs(*x) < 9.2e18 && *x == std::trunc(*x))
        return qint64(*x);
    return *x;
}

std::optional<bool> readLogical(QByteArrayView stored)
{
    // Only the first byte decides, in either letter case.
    return stored.isEmpty() ? std::nullopt : logicalOf(QChar::fromLatin1(stored[0]));
}

QDate readDate(QByteArrayView stored)
{
    return isBlank(stored) ? QDate() : storedDate(stored);
}

QVariant read(const DbfField& field, QByteArrayView stored, Codepage page, bool blankAsNull)
{
    switch (field.type) {
    case 'C':
        // Leading blanks belong to the text and stay; only the right side is padding.
        return decode(trimmedRight(stored), page);
    case 'N':
    case 'F':
        // The variant is unpacked so that the QVariant holds a plain qint64 or double.
        if (const auto number = readNumber(field, stored))
            return std::visit([](auto x) { return QVariant(x); }, *number);
        if (blankAsNull)
            return {};
        // The zero has the type a filled field would give, so a column without decimals does not
        // mix kinds over blanks.
        return field.decimals == 0 ? QVariant(qint64(0)) : QVariant(0.0);
    case 'L':
        if (const auto b = readLogical(stored))
            return *b;
        return blankAsNull ? QVariant() : QVariant(false);
    case 'D':
        return readDate(stored);
    default:
        return {};
    }
}

QString write(const DbfField& field, const QVariant& value, Codepage page, char* dest)
{
    QByteArray bytes;
    // A null string is left to the text branches below, where it counts as empty text and also
    // ends as a blank field.
    const bool null = value.isNull() && value.typeId() != QMetaType::QString;
    switch (field.type) {
    case 'C': {
        QString text;
        if (value.typeId() == QMetaType::QDate)
            text = dateToStr(value.toDate());
        else if (value.typeId() == QMetaType::Double)
            text = formatNumber(value.toDouble());
        else if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        else if (!null)
            text = value.toString();
        // Cut after encoding, because the width counts bytes. Text longer than the field is
        // shortened, not refused.
        bytes = encode(text, page).left(field.width);
        break;
    }
    case 'N':
    case 'F': {
        // A false here is not yet an error: the value may be a real or text, or too wide, and
        // numberText() and the width check below sort that out.
        if (!null && writeWhole(field, value, dest))
            return {};
        QString error;
        // A null gives empty text, so the field is filled with blanks and no digit follows.
        const auto text = null ? QString() : numberText(field, value, &error);
        if (!text)
            return error;
        if (text->size() > field.width)
            return QStringLiteral("поле %1: число %2 не помещается в ширину %3")
                .arg(field.name, *text)
                .arg(field.width);
        // Right-aligned in place: rows are written by the ten thousand.
        std::memset(dest, ' ', field.width);
        char* digit = dest + (field.width - text->size());
        for (const QChar c : *text)
            *digit++ = c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?';
        return {};
    }
    case 'L': {
        // Either b or bytes is set when the value is accepted: bytes for a blank, b for true or
        // false. Both left empty means the value is no logical.
        std::optional<bool> b;
        if (null)
            bytes = " ";
        else if (value.typeId() == QMetaType::Bool || isIntegerValue(value))
            b = value.toBool();
        else if (value.typeId() == QMetaType::QString && value.toString().trimmed().size() == 1)
            b = logicalOf(value.toString().trimmed().at(0));
        else if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            bytes = " ";
        if (b)
            bytes = *b ? "T" : "F";
        else if (bytes.isEmpty())
            return QStringLiteral("поле %1: «%2» не является логическим значением")
                .arg(field.name, value.toString());
        break;
    }
    case 'D': {
        const auto date = null ? std::optional<QDate>(QDate()) : dateOf(value);
        if (!date)
            return QStringLiteral("поле %1: «%2» не является датой").arg(field.name, value.toString());
        if (date->isValid() && date->year() >= 1000 && date->year() <= 9999) {
            // Without a format string: dates are written by the ten thousand too.
            char digits[8];
            const int parts[3][2] = {{date->year(), 4}, {date->month(), 2}, {date->day(), 2}};
            // Filled from the last digit back, day, month, then year: for 15 March 2024 it puts
            // down 5, 1, 3, 0, 4, 2, 0, 2, which reads "20240315".
            char* digit = digits + 8;
            for (int p = 2; p >= 0; --p)
                for (int i = 0, n = parts[p][0]; i < parts[p][1]; ++i, n /= 10)
                    *--digit = char('0' + n % 10);
            std::memset(dest, ' ', field.width);
            std::memcpy(dest, digits, sizeof digits);
            return {};
        }
        // Comes here for an invalid date, stored as eight blanks, and for years outside 1000 to
        // 9999, which pass only if their text still has eight characters.
        bytes = date->isValid() ? date->toString(u"yyyyMMdd").toLatin1() : QByteArray(8, ' ');
        if (bytes.size() != 8)
            return QStringLiteral("поле %1: дату %2 нельзя записать").arg(field.name, dateToStr(*date));
        break;
    }
    default:
        return QStringLiteral("поле %1 типа %2 не поддерживается")
            .arg(field.name, QChar::fromLatin1(field.type));
    }
    // Shared end of the C and L branches and the slower dates: the value stands at the left and
    // blanks fill the rest. Every refusal has returned by now, which keeps dest untouched on
    // error.
    std::memset(dest, ' ', field.width);
    std::memcpy(dest, bytes.constData(), bytes.size());
    return {};
}

// Runs the real write() on a scratch buffer, so the two cannot disagree. The code page does not
// matter to the answer: it is used only for C fields, and that branch refuses nothing.
bool fits(const DbfField& field, const QVariant& value)
{
    QByteArray scratch(field.width, ' ');
    return write(field, value, Codepage::Cp1251, scratch.data()).isEmpty();
}

} // namespace vorn::dbfvalue

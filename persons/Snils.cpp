#include "persons/Snils.h"

#include "platform/text/Strings.h"

#include <algorithm>
#include <array>

namespace vorn {
namespace {

constexpr int kLength = 14;
constexpr qint64 kLargest = 99'999'999'999; // eleven digits
// Positions (from 0) of the nine digits, then of the two check digits.
constexpr std::array<int, 11> kDigitPositions = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9'; // digits of other scripts are no part of a number
}

int digit(const QString& text, int position)
{
    return text[position].unicode() - u'0';
}

} // namespace

SnilsCheck Proverka_snils(const QString& text)
{
    if (text.size() > kLength)
        return SnilsCheck::Invalid;
    const QString t = text.leftJustified(kLength, u' ');

    const auto blank = [&t](int position) { return t[position] == u' '; };
    if (std::all_of(kDigitPositions.begin(), kDigitPositions.end(), blank))
        return SnilsCheck::NoNumber;
    if (!std::all_of(kDigitPositions.begin(), kDigitPositions.end(), [&t](int p) { return isDigit(t[p]); }))
        return SnilsCheck::Invalid;

    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (9 - i) * digit(t, kDigitPositions[std::size_t(i)]);
    int remainder = sum % 101;
    if (remainder == 100)
        remainder = 0;
    const int check = digit(t, 12) * 10 + digit(t, 13);
    return check == remainder ? SnilsCheck::Valid : SnilsCheck::Invalid;
}

QString snilsToStore(const QString& editText)
{
    QStringView inner(editText);
    while (inner.startsWith(u' '))
        inner = inner.sliced(1);
    while (inner.endsWith(u' '))
        inner.chop(1);
    return inner == u"-   -" ? QString() : editText;
}

std::optional<QString> Format_snils(qint64 number)
{
    if (number <= 0 || number > kLargest)
        return std::nullopt;
    const QString digits = PadL(QString::number(number), u'0', 11);
    return digits.left(3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6, 3) + u' ' + digits.mid(9, 2);
}

namespace {

// The digits of a text of digits, blanks and hyphens; nothing for any other character.
std::optional<QString> digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (isDigit(c))
            digits += c;
        else if (c != u' ' && c != u'-')
            return std::nullopt;
    }
    return digits;
}

bool allZeros(const QString& digits)
{
    return digits.count(u'0') == digits.size();
}

} // namespace

std::optional<QString> snilsDigits(const QString& text)
{
    const std::optional<QString> digits = digitsOf(text);
    if (!digits || digits->size() != 11 || allZeros(*digits))
        return std::nullopt;
    return digits;
}

QString snilsInStoredForm(const QString& text)
{
    const std::optional<QString> digits = snilsDigits(text);
    if (!digits)
        return text;
    return Format_snils(digits->toLongLong()).value_or(text);
}

bool namesNoPerson(const QString& text)
{
    const std::optional<QString> digits = digitsOf(text);
    return digits && (digits->isEmpty() || (digits->size() == 11 && allZeros(*digits)));
}

} // namespace vorn

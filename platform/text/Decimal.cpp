/*
 * Does exact decimal arithmetic on a whole number of units and a scale, the value being units /
 * 10^scale. Sums and comparisons first bring both sides to the larger scale; products add their
 * scales. Newly computed units go through the constructor, which cuts a scale that is too long and
 * throws when the number has too many digits. Rounding is done in one function, and both the text
 * and the double are made from the digits that writeBackwards lays down.
 */
#include "platform/text/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vorn {
namespace {

using Wide = DecimalUnits;

constexpr std::array<Wide, 39> powersOfTen()
{
    std::array<Wide, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}
constexpr std::array<Wide, 39> kPowers = powersOfTen();

[[noreturn]] void overflow()
{
    throw std::overflow_error("decimal number out of range");
}

Wide magnitude(Wide x)
{
    return x < 0 ? -x : x;
}

Wide multiplied(Wide a, Wide b)
{
    Wide product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        overflow();
    return product;
}

// Covers 10^0 to 10^38. An exponent outside that range, negative ones included, throws instead of
// reading past the table.
Wide powerOfTen(int exponent)
{
    if (exponent < 0 || exponent >= int(kPowers.size()))
        overflow();
    return kPowers[std::size_t(exponent)];
}

// The one rounding of the program's money: n / d to a whole number, a half away from zero
// (d > 0). The remainder is compared with what is left of d, so that nothing overflows.
Wide quotientHalfAwayFromZero(Wide n, Wide d)
{
    Wide q = n / d;
    const Wide r = magnitude(n % d);
    // For -25 / 10, q is -2 and r is 5; 5 >= 10 - 5, so q becomes -3. The step takes its sign from
    // n, since q may be 0 and have none.
    if (r >= d - r)
        q += n < 0 ? -1 : 1;
    return q;
}

// Room for the sign, kMaxDigits digits or kMaxScale places and a leading zero, and the point.
using Text = std::array<char, 64>;

// Writes the digits of |units| to end just before `end`, with a point `decimals` digits from the
// right (and zeros before it as needed) and a "-" for a negative value; returns where they
// begin.
char* writeBackwards(Wide units, int decimals, char* end)
{
    char* p = end;
    Wide m = magnitude(units);
    int written = 0;
    do {
        if (decimals > 0 && written == decimals)
            *--p = '.';
        *--p = char('0' + int(m % 10));
        m /= 10;
        // Goes on past the last digit until one digit stands before the point: 5 units with 2
        // decimals write 5, 0, the point and 0, which read "0.05".
        ++written;
    } while (m != 0 || written <= decimals);
    if (units < 0)
        *--p = '-';
    return p;
}

} // namespace

Decimal::Decimal(DecimalUnits units, int scale)
    : m_units(units)
    , m_scale(scale)
{
    // Rounded before the digits are counted, so a long product may still fit once its extra places
    // are gone.
    if (m_scale > kMaxScale) {
        m_units = quotientHalfAwayFromZero(m_units, powerOfTen(m_scale - kMaxScale));
        m_scale = kMaxScale;
    }
    if (magnitude(m_units) >= powerOfTen(kMaxDigits))
        overflow();
}

Decimal Decimal::of(double x)
{
    if (!std::isfinite(x))
        throw std::invalid_argument("not a finite number");
    std::array<char, 40> text{};
    // The shortest form makes 0.1 exactly one unit at scale 1, not the long binary fraction that
    // the double holds.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::scientific);
    // d.ddddde±xx: at most 17 digits, the shortest that reads back as x
    Wide units = 0;
    int digits = 0;
    const char* p = text.data();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        units = units * 10 + (*p - '0');
        ++digits;
    }
    int exponent = 0;
    if (p != written.ptr) {
        ++p;
        // from_chars takes a minus but not a plus.
        if (*p == '+')
            ++p;
        std::from_chars(p, written.ptr, exponent);
    }
    if (negative)
        units = -units;
    // 1234.5 is written 1.2345e+03: 5 digits and exponent 3 give scale 5 - 1 - 3 = 1 and 12345
    // units. For 1e+20 the scale is -20, so the units are multiplied out and the scale becomes 0.
    const int scale = digits - 1 - exponent;
    if (scale >= 0)
        return {units, scale};
    return {multiplied(units, powerOfTen(-scale)), 0};
}

Decimal Decimal::ofUnits(qint64 units, int scale)
{
    if (scale < 0)
        return {multiplied(units, powerOfTen(-scale)), 0};
    return {Wide(units), scale};
}

// The scale must not be below m_scale: the exponent would be negative and powerOfTen would throw.
// Callers take the larger scale of two numbers or round first.
Wide Decimal::unitsAt(int scale) const
{
    return multiplied(m_units, powerOfTen(scale - m_scale));
}

Decimal Decimal::operator-() const
{
    return {-m_units, m_scale};
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    Wide sum = 0;
    if (__builtin_add_overflow(a.unitsAt(scale), b.unitsAt(scale), &sum))
        overflow();
    return {sum, scale};
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    // 1.25 * 0.5 is 125 * 5 = 625 units at scale 2 + 1 = 3, or 0.625. The raw product must fit
    // before the constructor rounds.
    return {multiplied(a.m_units, b.m_units), a.m_scale + b.m_scale};
}

// Compares by value, so 1.5 and 1.50 are equal; it throws if bringing a side to the common scale
// overflows.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    return a.unitsAt(scale) <=> b.unitsAt(scale);
}

Decimal Decimal::percent(const Decimal& rate) const
{
    const Decimal product = *this * rate;
    // Moving the scale by 2 divides by 100 without a division, so no digit is lost unless the
    // scale passes kMaxScale.
    return {product.m_units, product.m_scale + 2};
}

Decimal Decimal::rounded(int decimals) const
{
    // Never adds places: 1.5 rounded to 3 decimals keeps scale 1. units() and toFixed() fill up
    // the zeros through unitsAt.
    if (m_scale <= decimals)
        return *this;
    return {quotientHalfAwayFromZero(m_units, powerOfTen(m_scale - decimals)), decimals};
}

Decimal Decimal::dividedRounded(qint64 divisor, int decimals) const
{
    if (divisor == 0)
        throw std::domain_error("division by zero");
    Wide n = m_units;
    Wide d = divisor;
    // The scales are evened out before dividing, so the result is rounded only once. 10.00 / 3 to
    // 2 decimals is 1000 / 3 = 333, or 3.33; 1.255 / 1 is 1255 / 10, which rounds to 126, or 1.26.
    if (decimals >= m_scale)
        n = multiplied(n, powerOfTen(decimals - m_scale));
    else
        d = multiplied(d, powerOfTen(m_scale - decimals));
    // quotientHalfAwayFromZero needs a positive divisor, so the sign moves to the dividend.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return {quotientHalfAwayFromZero(n, d), decimals};
}

qint64 Decimal::units(int decimals) const
{
    const Wide units = rounded(decimals).unitsAt(decimals);
    // Checked while still wide; after the cast the lost bits could not be seen.
    if (units > Wide(std::numeric_limits<qint64>::max()) || units < Wide(std::numeric_limits<qint64>::min()))
        overflow();
    return qint64(units);
}

// Goes through the decimal text because from_chars gives the nearest double in one rounding, where
// converting the units and then dividing could round twice.
double Decimal::toDouble() const
{
    Text text{};
    char* const end = text.data() + text.size();
    char* const begin = writeBackwards(m_units, m_scale, end);
    double x = 0;
    std::from_chars(begin, end, x);
    return x;
}

QString Decimal::toFixed(int decimals) const
{
    // Rounds extra places away, then pads missing ones: 1.5 with 3 decimals becomes 1500 units and
    // "1.500". A value that rounds to zero has no minus sign.
    const Wide units = rounded(decimals).unitsAt(decimals);
    Text text{};
    char* const end = text.data() + text.size();
    const char* const begin = writeBackwards(units, decimals, end);
    return QString::fromLatin1(begin, qsizetype(end - begin));
}

} // namespace vorn

/*
 * Rounds, adds, prints and reads numbers held as doubles. Rounding of amounts passes through
 * Decimal, so a half is judged on the decimal digits and not on the binary value, while sums of
 * amounts go through whole kopecks. The parsers return nothing for text they can't take, which a
 * caller can tell from a real zero.
 */
#include "platform/text/Numbers.h"

#include "platform/text/Decimal.h"

#include <cmath>

namespace vorn {

qint64 roundHalfEven(double x)
{
    return static_cast<qint64>(std::nearbyint(x)); // the default mode rounds halves to even
}

double round2(double x)
{
    return Decimal::of(x).rounded(2).toDouble();
}

double roundUnits(double x)
{
    return Decimal::of(x).rounded(0).toDouble();
}

qint64 wholeUnitsOf(double amount)
{
    return Decimal::of(amount).units(0);
}

qint64 kopecksOf(double amount)
{
    // The product may fall just short of a whole number: 1.15 * 100 gives 114.99999999999999,
    // which llround brings to 115 and a plain cast would cut to 114.
    return std::llround(amount * 100);
}

double addAmounts(double a, double b)
{
    return double(kopecksOf(a) + kopecksOf(b)) / 100;
}

QString formatFixed(double x, int decimals)
{
    // Beyond any amount, or any number of places an amount has, the digits are binary noise anyway.
    constexpr double kDecimalRange = 1e20;
    constexpr int kDecimalPlaces = 15;
    // Decimal::of needs a finite number, so infinities and NaN take the QString::number path.
    if (std::isfinite(x) && std::fabs(x) < kDecimalRange && decimals <= kDecimalPlaces)
        return Decimal::of(x).toFixed(decimals);
    return QString::number(x, 'f', decimals);
}

QString formatNumber(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    return QString::number(x, 'g', 15);
}

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok); // QString::toDouble is locale-free
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace vorn

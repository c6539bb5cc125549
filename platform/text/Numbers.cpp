#include "platform/text/Numbers.h"

#include <cmath>

namespace vorn {

qint64 roundHalfEven(double x)
{
    return static_cast<qint64>(std::nearbyint(x)); // the default mode rounds halves to even
}

double round2(double x)
{
    const long double scaled = static_cast<long double>(x) / 0.01L;
    const long double shifted = x >= 0 ? scaled + 0.5L : scaled - 0.5L;
    return static_cast<double>(std::trunc(shifted) * 0.01L);
}

double roundUnits(double x)
{
    return std::round(x);
}

QString formatFixed(double x, int decimals)
{
    QString text = QString::number(x, 'f', decimals);
    // -0.00 is shown as 0.00
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 1 - (decimals > 0 ? 1 : 0))
        text.remove(0, 1);
    return text;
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

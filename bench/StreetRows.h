#pragma once

// What the benchmarks of the address classifier's streets share: generated street names and
// postal indexes, and the process's peak memory.
#include <QString>
#include <sys/resource.h>

namespace vorn::bench {

inline QString streetNameOf(int i)
{
    using namespace Qt::StringLiterals;
    static const QString parts[] = {u"Лес"_s, u"Сад"_s, u"Мир"_s, u"Бор"_s, u"Дон"_s, u"Вол"_s, u"Кам"_s, u"Луг"_s};
    QString name;
    for (int n = i; name.size() < 9; n /= 8)
        name += parts[n % 8];
    return name + u"ная"_s;
}

inline QString postalIndexOf(int i)
{
    return QString::number(100000 + i % 900000);
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace vorn::bench

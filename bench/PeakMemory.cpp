#include "bench/PeakMemory.h"

#include "platform/process/Memory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace vorn::bench {

namespace {

// A line "Name:   1234 kB" of the process's status, in megabytes; -1 when there is none.
double statusMegabytes(const QByteArray& name)
{
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(name + ':'))
                return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1;
}

} // namespace

double peakMegabytes()
{
    // VmHWM, unlike getrusage's maxrss, starts again at resetPeakMemory().
    const double peak = statusMegabytes("VmHWM");
    if (peak >= 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double residentMegabytes()
{
    return double(residentBytes()) / (1024.0 * 1024.0);
}

void restartPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void resetPeakMemory()
{
    malloc_trim(0); // what the last step freed leaves the count
    restartPeak();
}

} // namespace vorn::bench

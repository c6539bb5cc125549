#pragma once

// The process's resident memory as the benchmarks report it.

namespace vorn::bench {

// The peak resident memory of the process since the start or the last resetPeakMemory() or
// restartPeak(), in megabytes.
double peakMegabytes();
// What the last step freed given back first, then the peak starts again from what is held.
void resetPeakMemory();
// The peak starts again from what the process holds now, nothing given back first.
void restartPeak();
// The resident memory now, in megabytes.
double residentMegabytes();

} // namespace vorn::bench

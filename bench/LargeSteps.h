#pragma once

// The steps bench_large_base measures on a LargeBase, each registered once per size of the
// run ("<step>/<persons>", every step of a size before the next size's base is written), and
// the ratios its summary prints: a figure over its floor of the same size and run.
#include "bench/LargeBase.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace vorn::bench {

using LargeStepRun = std::function<void(benchmark::State&, LargeBase&)>;

// `iterations` at 10,000 persons; fewer at larger sizes, never under `least`.
bool addLargeStep(const std::string& name, int iterations, LargeStepRun run, int least = 3);

// figure / floor, the summary marking it when above `most` (0: no goal).
bool addRatio(const std::string& figure, const std::string& floor, double most);

// A figure the summary marks when above `mostMs` at any size.
bool addLimit(const std::string& figure, double mostMs);

} // namespace vorn::bench

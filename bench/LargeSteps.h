#pragma once

// The steps bench_large_base measures on a LargeBase, each registered once per size of the
// run ("<step>/<persons>", the step at every size before the next step), and
// the ratios its summary prints: a figure over its floor of the same size and run.
#include "bench/LargeBase.h"

#include "platform/ui/FileDialogs.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace vorn::bench {

using LargeStepRun = std::function<void(benchmark::State&, LargeBase&)>;

// `iterations` at 10,000 persons; fewer at larger sizes, never under `least`.
bool addLargeStep(const std::string& name, int iterations, LargeStepRun run, int least = 3);

// A step of the program as the user clicks it: `first` tells the run whether it is the first
// of the program on the base (then the run is timed alone, with nothing run untimed before it).
using LargeClickRun = std::function<void(benchmark::State&, LargeBase&, bool first)>;

// Registers "<name>_first", one timed run after coldStart(), and "<name>", `iterations` timed
// runs (the run's own untimed first run before them).
bool addClickStep(const std::string& name, int iterations, LargeClickRun run);

// The base as the program finds it when started on it after an earlier run: the process keeps
// nothing of its tables (no block cache, no built tags kept from an earlier opening), while the
// tags kept beside the tables are current and the system's page cache keeps the files as a base
// the user works with has them.
void coldStart(const LargeBase& base);

// figure / floor, the summary marking it when above `most` (0: no goal).
bool addRatio(const std::string& figure, const std::string& floor, double most);

// A figure the summary marks when above `mostMs` at any size.
bool addLimit(const std::string& figure, double mostMs);

// The program's context set to the base while it lives, for its windows: the program INI
// naming the base, the boxes answered ("Все" to the packets asked, "Принять" to the rest)
// and the folder dialog answered with `folder`.
class OffscreenProgram final : public FileDialogs {
public:
    explicit OffscreenProgram(LargeBase& base);
    ~OffscreenProgram() override;

    QString folder;

    QString chooseFolder(QWidget*, const QString&, const QString&) override { return folder; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace vorn::bench

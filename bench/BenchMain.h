#pragma once

// The `main` of a benchmark: the process set up as the program's, the application its code
// needs, then the benchmarks run.
#include "platform/process/Memory.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <type_traits>

namespace vorn::bench {

// The console report, keeping each benchmark's real time per iteration by name.
class TimesReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                ms[run.run_name.function_name] = run.real_accumulated_time * 1e3 / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> ms;
};

// `beforeRun` builds what the run's report needs before the first benchmark (a fixture whose
// memory is printed, say); `afterRun` reports once the benchmarks are shut down. `display`,
// when given, replaces the console report.
template <class Application>
int runBenchmarks(int argc, char** argv, const std::function<void()>& beforeRun = {},
                  const std::function<void()>& afterRun = {}, benchmark::BenchmarkReporter* display = nullptr)
{
    keepFreedMemoryWithinSteps();
    // Windows and printed pages need a platform even where there is no screen.
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (beforeRun)
        beforeRun();
    benchmark::RunSpecifiedBenchmarks(display);
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    return 0;
}

} // namespace vorn::bench

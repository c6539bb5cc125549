// bench_large_base: the steps of a large employer's base, each against its floor, at every
// size VORN_BENCH_PERSONS names (10,000 and 50,000 without it; "10000,200000" for the goals).
// A step the user clicks is measured twice: "<step>_first", its one run timed on a base the
// process has kept nothing of (coldStart: as the program just started on it), and "<step>",
// timed runs after an untimed one. The lists' first opens are measured on fresh copies or
// cold as well. A summary at the end gives every figure over its floor, every figure's growth
// from the smallest size to the largest, the peak memory while each step ran and the peak of
// the whole run. Each step runs at every size in turn; between the program's steps nothing is
// trimmed, so what a step keeps counts in the next ones, as in one program run. Only the
// floors' memory is given back, and with it the heap the program readies as it starts
// (readyFirstStepMemory), taken again.
#include "bench/LargeSteps.h"

#include "bench/BenchMain.h"
#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfTagKeep.h"
#include "platform/ui/ModalBoxes.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace vorn::bench {
namespace {

struct Step {
    std::string name;
    int iterations;
    int least;
    LargeStepRun run;
    bool cold = false; // run once after coldStart()
};

bool isFloor(const std::string& step)
{
    return step.find("_floor_") != std::string::npos;
}

struct Ratio {
    std::string figure;
    std::string floor;
    double most;
};

std::vector<Step>& steps()
{
    static std::vector<Step> list;
    return list;
}

std::vector<Ratio>& ratios()
{
    static std::vector<Ratio> list;
    return list;
}

std::vector<std::pair<std::string, double>>& limits()
{
    static std::vector<std::pair<std::string, double>> list;
    return list;
}

std::string nameAt(const std::string& step, int persons)
{
    return step + '/' + std::to_string(persons);
}

// The console report, keeping each run's real and processor time per iteration by name.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            // The name as registered, without "/iterations:N".
            const std::string& name = run.run_name.function_name;
            ms[name] = run.real_accumulated_time * 1e3 / double(run.iterations);
            cpuMs[name] = run.cpu_accumulated_time * 1e3 / double(run.iterations);
            const auto peak = run.counters.find("peakMB");
            const auto start = run.counters.find("startMB");
            if (peak != run.counters.end() && start != run.counters.end())
                memoryMB[name] = {start->second.value, peak->second.value};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> ms;
    // Of the whole process, its threads included.
    std::map<std::string, double> cpuMs;
    // The resident memory of the process as the step began and at its peak.
    std::map<std::string, std::pair<double, double>> memoryMB;
};

const char* mark(double value, double most)
{
    return most <= 0 ? "" : value <= most ? "ok" : "ABOVE";
}

void printSummary(const SummaryReporter& report, const QList<int>& sizes)
{
    const std::map<std::string, double>& ms = report.ms;
    std::printf("\nFigure over floor (real time per run; goal: the most the ratio should be)\n");
    std::printf("%-8s %-34s %10s  %-40s %10s %8s %6s\n", "persons", "figure", "ms", "floor", "ms", "ratio", "goal");
    for (const int persons : sizes) {
        for (const Ratio& r : ratios()) {
            const auto figure = ms.find(nameAt(r.figure, persons));
            const auto floor = ms.find(nameAt(r.floor, persons));
            if (figure == ms.end() || floor == ms.end())
                continue;
            const double ratio = figure->second / floor->second;
            const std::string goal = r.most > 0 ? std::to_string(int(r.most)) : "-";
            std::printf("%-8d %-34s %10.2f  %-40s %10.2f %8.2f %6s %s\n", persons, r.figure.c_str(), figure->second,
                        r.floor.c_str(), floor->second, ratio, goal.c_str(), mark(ratio, r.most));
        }
    }
    for (const auto& [step, mostMs] : limits()) {
        for (const int persons : sizes) {
            const auto figure = ms.find(nameAt(step, persons));
            if (figure != ms.end())
                std::printf("%-8d %-34s %10.2f  (goal: at most %.0f ms) %s\n", persons, step.c_str(), figure->second,
                            mostMs, mark(figure->second, mostMs));
        }
    }
    if (sizes.size() > 1) {
        const int small = sizes.constFirst();
        const int large = sizes.constLast();
        // 25 times for 20 times the persons: a quarter over linear at most, on processor time, which
        // a loaded machine or a disk still writing the base leaves as it is.
        const double most = 1.25 * large / small;
        std::printf("\nGrowth from %d to %d persons (x%.0f; goal: at most x%.1f on processor time)\n", small, large,
                    double(large) / small, most);
        std::printf("%-44s %10s %10s %7s  %10s %10s %7s\n", "step", "real ms", "", "", "cpu ms", "", "");
        for (const Step& step : steps()) {
            const auto from = ms.find(nameAt(step.name, small));
            const auto to = ms.find(nameAt(step.name, large));
            if (from == ms.end() || to == ms.end())
                continue;
            const double cpuFrom = report.cpuMs.at(from->first);
            const double cpuTo = report.cpuMs.at(to->first);
            const double growth = cpuTo / cpuFrom;
            std::printf("%-44s %10.2f %10.2f x%6.1f  %10.2f %10.2f x%6.1f %s\n", step.name.c_str(), from->second,
                        to->second, to->second / from->second, cpuFrom, cpuTo, growth,
                        isFloor(step.name) ? "" : mark(growth, most));
        }
    }
    // The floors' SQLite cache is no memory of the program's.
    std::printf("\nPeak memory while a step of the program ran, from the memory at its start\n");
    for (const int persons : sizes) {
        for (const Step& step : steps()) {
            const auto memory = report.memoryMB.find(nameAt(step.name, persons));
            if (!isFloor(step.name) && memory != report.memoryMB.end())
                std::printf("%-8d %-40s %6.0f MB, from %.0f MB\n", persons, step.name.c_str(), memory->second.second,
                            memory->second.first);
        }
    }
    // The sizes' steps take turns in one process, so the run has one peak, reached at any size.
    std::printf("\nPeak memory of the whole run: every step of the program at every size, nothing trimmed "
                "between (goal: under 400 MB with 200000 persons)\n");
    std::string worst;
    std::pair<double, double> most{0, 0};
    for (const int persons : sizes) {
        for (const Step& step : steps()) {
            const auto memory = report.memoryMB.find(nameAt(step.name, persons));
            if (!isFloor(step.name) && memory != report.memoryMB.end() && memory->second.second > most.second) {
                most = memory->second;
                worst = nameAt(step.name, persons);
            }
        }
    }
    std::printf("%6.0f MB, reached in %s (from %.0f MB) %s\n", most.second, worst.c_str(), most.first,
                sizes.constLast() >= 200'000 ? mark(most.second, 400) : "");
}

} // namespace

bool addLargeStep(const std::string& name, int iterations, LargeStepRun run, int least)
{
    steps().push_back({name, iterations, least, std::move(run)});
    return true;
}

bool addClickStep(const std::string& name, int iterations, LargeClickRun run)
{
    steps().push_back({name + "_first", 1, 1, [run](benchmark::State& s, LargeBase& b) { run(s, b, true); }, true});
    steps().push_back({name, iterations, 3, [run](benchmark::State& s, LargeBase& b) { run(s, b, false); }});
    return true;
}

void coldStart(const LargeBase& base)
{
    const QDir folder(base.base);
    for (const QString& name : folder.entryList({u"*.dbf"_s}, QDir::Files)) {
        if (DbfFile::isOpen(folder.filePath(name)))
            std::fprintf(stderr, "%s is still open: its first run is not cold\n", qPrintable(name));
        // As an earlier run leaves the base: every tag built (restored when it was kept) and
        // kept beside its table on closing.
        try {
            const auto file = DbfFile::acquire(folder.filePath(name), false, false, true);
            for (const auto& tag : file->tags())
                file->tag(tag->name());
        } catch (const DbfError& error) {
            qFatal("%s", qPrintable(error.message()));
        }
    }
    // Nothing of it kept in the process, and its heap given back, as a new run starts.
    DbfTagKeep::instance().clear();
    malloc_trim(0);
    vorn::readyFirstStepMemory();
}

OffscreenProgram::OffscreenProgram(LargeBase& base)
{
    if (!base.programIni.writeString(u"Setup"_s, u"PathDatabase"_s, base.base))
        qFatal("the program INI is not written");
    ProgramContext& context = programContext();
    context.setProgram({base.program, QDir(base.dir.path()).filePath(u"KLADR"_s), base.dir.path(), u"1.37"_s,
                        u"01.01.2011"_s, false},
                       &base.programIni);
    context.setDatabasePath(base.base);
    context.setDatabaseIni(&base.databaseIni);
    setBoxResponder([](const BoxRequest& request) {
        return request.text.startsWith(u"Какие пачки"_s) ? box::all : box::accept;
    });
    setFileDialogs(this);
}

OffscreenProgram::~OffscreenProgram()
{
    setFileDialogs(nullptr);
    setBoxResponder({});
    programContext().clear();
}

bool addRatio(const std::string& figure, const std::string& floor, double most)
{
    ratios().push_back({figure, floor, most});
    return true;
}

bool addLimit(const std::string& figure, double mostMs)
{
    limits().emplace_back(figure, mostMs);
    return true;
}

} // namespace vorn::bench

int main(int argc, char** argv)
{
    using namespace vorn::bench;
    const QList<int> sizes = benchSizes();
    SummaryReporter reporter;
    const auto registerSteps = [&sizes] {
        // Each step at every size in turn, so that its growth compares runs a few seconds
        // apart: the speed of a shared machine drifts over the minutes of a run.
        for (const Step& step : steps()) {
            for (const int persons : sizes) {
                const int iterations = std::max(step.least, int(qint64(step.iterations) * 10'000 / persons));
                benchmark::RegisterBenchmark(nameAt(step.name, persons).c_str(),
                                             [step, persons](benchmark::State& state) {
                                                 const bool written = !hasLargeBase(persons);
                                                 LargeBase& base = largeBase(persons);
                                                 if (written) {
                                                     resetPeakMemory(); // what writing the base left
                                                     vorn::readyFirstStepMemory(); // as the program starts
                                                 }
                                                 if (step.cold)
                                                     coldStart(base);
                                                 restartPeak();
                                                 const double start = residentMegabytes();
                                                 step.run(state, base);
                                                 state.counters["startMB"] = start;
                                                 state.counters["peakMB"] = peakMegabytes();
                                                 if (isFloor(step.name)) {
                                                     malloc_trim(0); // the floor's cache, freed, is given back
                                                     vorn::readyFirstStepMemory(); // and the program's kept memory taken again
                                                 }
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->Iterations(iterations);
            }
        }
    };
    return runBenchmarks<QApplication>(argc, argv, registerSteps, [&] {
        dropLargeBases();
        printSummary(reporter, sizes);
    }, &reporter);
}

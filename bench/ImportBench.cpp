// The import of an SZV-4 packet of 10,000 documents (three main lines and one extra line each)
// into a base of 10,000 persons, and its floor in the same run:
//   Szv4Import_add      the packet parsed and loaded into a base without forms;
//   Szv4Import_replace  the same packet loaded again under "replace" over the forms it left;
//   Szv4Import_floor    the packet parsed and the same rows appended to the same tables with
//                       no lookup: each document's values read from its elements, the person
//                       and the numbers known beforehand, each table's rows in one batch;
//   Szv4Import_parseOnly the parse alone, which the floor and the loads share.
// Each runs five times; the summary takes the fastest of each and fails the run when a load
// takes 3 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/Szv4ImportRun.h"

#include <QCoreApplication>

using namespace vorn;
using namespace vorn::bench;
using namespace vorn::bench::szv4import;
using namespace Qt::StringLiterals;

namespace {

constexpr Shape kShape{10'000, 10'000};
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{3000, 5, kRepetitions};

ImportBase& importBase()
{
    static ImportBase base(kShape);
    return base;
}

void checkLoaded(benchmark::State& state, const ImportBase& base)
{
    if (!base.complete())
        state.SkipWithError("the forms are not all in the base");
}

void Szv4Import(benchmark::State& state, ImportOption option)
{
    ImportBase& base = importBase();
    const auto stage = option == ImportOption::Add ? ImportBase::Stage::Empty : ImportBase::Stage::Loaded;
    for (auto _ : state) {
        state.PauseTiming();
        base.restore(stage);
        state.ResumeTiming();
        if (base.load(option) != kShape.documents)
            state.SkipWithError("a document was not loaded");
    }
    checkLoaded(state, base);
    state.SetItemsProcessed(state.iterations() * kShape.documents);
}

void Szv4Import_floor(benchmark::State& state)
{
    ImportBase& base = importBase();
    for (auto _ : state) {
        state.PauseTiming();
        base.restore(ImportBase::Stage::Empty);
        state.ResumeTiming();
        loadFloor(base);
    }
    checkLoaded(state, base);
    state.SetItemsProcessed(state.iterations() * kShape.documents);
}

// What the floor and the loads spend on the parse alone.
void Szv4Import_parseOnly(benchmark::State& state)
{
    measureParse(state, importBase().packet, kShape.documents);
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_add", Szv4Import, ImportOption::Add), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_replace", Szv4Import, ImportOption::Replace),
                     kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_floor", Szv4Import_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("Szv4Import_parseOnly", Szv4Import_parseOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { importBase(); }, kGoals, "Szv4Import_floor", "Szv4Import_parseOnly",
                             {"Szv4Import_add", "Szv4Import_replace"});
}

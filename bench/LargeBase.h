#pragma once

// A base at a large employer's size for the benchmarks of bench_large_base: N persons with
// their questionnaires and four SZV-6 forms each, one a quarter of 2011 (4·N forms), every
// form with a main period and every fifth period with a preferential row, all with the
// tables' real layouts and filled fields. As in a base kept for years, the order of the list,
// the persons' numbers, their insurance numbers and the order their forms were entered in have
// nothing to do with one another; beside it the same rows in a native SQLite file with
// the indexes a SQLite schema would have, which the floors run on.
#include "bench/BenchPackets.h"
#include "bench/NativeBase.h"
#include "bench/PeakMemory.h"

#include <QVariantList>
#include <functional>
#include <memory>

namespace vorn::bench {

class LargeBase : public PacketBase {
public:
    static constexpr int kQuarters = 4;
    static constexpr int kYear = 2011;

    explicit LargeBase(int persons);
    ~LargeBase();

    int persons() const { return m_persons; }
    int formsOfQuarter() const { return m_persons; }
    int forms() const { return m_persons * kQuarters; }
    // A connection to the native copy for one floor; its cache, and the memory it takes, go
    // with it, so that no step of the program counts them.
    std::unique_ptr<NativeBase> openNative() const;

private:
    void writeTables(NativeBase& native);

    int m_persons;
    QString m_nativePath;
};

// The base of that size, written at the first call and kept, so that a step runs at every
// size in turn.
LargeBase& largeBase(int persons);
bool hasLargeBase(int persons);
// Drops the bases, before the application goes.
void dropLargeBases();

// The sizes a run measures, smallest first: VORN_BENCH_PERSONS ("10000,200000"), else 10,000
// and 50,000.
QList<int> benchSizes();

} // namespace vorn::bench

// The pass at every start that puts the list's insurance numbers in their stored form, on a
// base whose numbers all have it already, as every base has after its first start:
//   StoredNumbers            the pass as the start runs it;
//   StoredNumbers_floor_read the list's numbers read through the table layer, nothing decided.
// Both are clicks of a fresh process: "_first" is the run the user waits for.
#include "bench/LargeSteps.h"
#include "persons/StoredNumberForm.h"
#include "platform/dbf/DbfTable.h"

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

void expectNothingChanged(benchmark::State& state, const StoredNumberForm& result)
{
    if (result.rewritten != 0 || !result.leftAsStored.isEmpty())
        state.SkipWithError("the pass changed or named a number of a base already in form");
}

qint64 readNumbers(const LargeBase& base)
{
    DbfTable list;
    list.open(base.base, u"spisok.dbf"_s);
    const int snils = list.fieldIndex(u"snils");
    qint64 characters = 0;
    for (list.first(); !list.eof(); list.next())
        characters += list.value(snils).toString().size();
    return characters;
}

[[maybe_unused]] const bool pass = addClickStep("StoredNumbers", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    if (!first)
        putNumbersInStoredForm(base.base); // untimed: what the first run alone pays
    for (auto _ : state)
        expectNothingChanged(state, putNumbersInStoredForm(base.base));
    state.SetItemsProcessed(state.iterations() * base.persons());
});

[[maybe_unused]] const bool floor = addClickStep("StoredNumbers_floor_read", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    if (!first)
        readNumbers(base);
    for (auto _ : state)
        benchmark::DoNotOptimize(readNumbers(base));
    state.SetItemsProcessed(state.iterations() * base.persons());
});

[[maybe_unused]] const bool goals =
    addRatio("StoredNumbers_first", "StoredNumbers_floor_read_first", 2) && addLimit("StoredNumbers_first", 1000);

} // namespace

// Building the RSV-1 calculation of the year 2011 from the large base's SZV-6 forms as they
// stand (every initial form of the four quarters; the corrections the base holds are of 2010)
// and its floor:
//   Rsv1Build_year(_first)           the forms read with their persons' birth dates and summed
//                                    by category and birth-year group, as the build runs (the
//                                    first run on a cold base, and again);
//   Rsv1Build_floor_sqliteGroupedSums the same join over the native SQLite copy, summed there
//                                    with GROUP BY.
#include "bench/LargeSteps.h"
#include "calculations/Rsv1Build.h"

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

// The initial forms: all but every 25th of each quarter.
int initialForms(const LargeBase& base)
{
    return LargeBase::kQuarters * (base.formsOfQuarter() - base.formsOfQuarter() / 25);
}

Rsv1Selection wholeYear()
{
    Rsv1Selection selection;
    selection.year = LargeBase::kYear;
    selection.period = 12;
    return selection;
}

[[maybe_unused]] const bool build = addClickStep("Rsv1Build_year", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    if (!first)
        sumForms(base.base, wholeYear()).built(LargeBase::kYear); // untimed: what the first run alone pays
    for (auto _ : state) {
        const Rsv1Sums sums = sumForms(base.base, wholeYear());
        const Rsv1Built built = sums.built(LargeBase::kYear);
        if (sums.formsAdded() != initialForms(base) || built.kol_zl > base.persons())
            state.SkipWithError("not every form was summed");
        benchmark::DoNotOptimize(built);
    }
    state.SetItemsProcessed(state.iterations() * initialForms(base));
});

[[maybe_unused]] const bool floor = addLargeStep("Rsv1Build_floor_sqliteGroupedSums", 5, [](benchmark::State& state, LargeBase& base) {
    const QString sums =
        u"SELECT szv.kateg, CASE WHEN ank.d_birth IS NULL THEN 0 WHEN ank.d_birth < '1967' THEN 1 ELSE 2 END, "
        u"count(*), sum(szv.dohod), sum(szv.strah), sum(szv.nakop), sum(szv.str_upl), sum(szv.nak_upl) "
        u"FROM spisok spis, anket ank, szv6 szv WHERE spis.num=ank.num and szv.num=spis.num and szv.period=%1 "
        u"and szv.kvartal IN (1,2,3,4) and szv.tip_sved='ИСХД' GROUP BY 1, 2"_s.arg(LargeBase::kYear);
    const auto native = base.openNative();
    native->readAll(sums); // into SQLite's cache, untimed
    for (auto _ : state) {
        if (native->readAll(sums) == 0)
            state.SkipWithError("nothing was summed");
    }
    state.SetItemsProcessed(state.iterations() * initialForms(base));
});

[[maybe_unused]] const bool ratio = addRatio("Rsv1Build_year_first", "Rsv1Build_floor_sqliteGroupedSums", 3)
    && addRatio("Rsv1Build_year", "Rsv1Build_floor_sqliteGroupedSums", 3);

} // namespace

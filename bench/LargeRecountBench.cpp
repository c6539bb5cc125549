// The batch recomputation of contributions ("Рассчитать" with payments by percentage, 100 %
// and 50 %) over one quarter of the large base, and its floor:
//   Recount_quarter(_first)         the forms taken person by person in insurance-number
//                                   order, computed by the rates of their category and birth
//                                   year and written (the first run on a cold base, and again);
//   Recount_floor_sqliteUpdate      one SQLite UPDATE with the same rule over the native copy.
#include "bench/LargeSteps.h"
#include "forms2010/ContributionRecount.h"

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

[[maybe_unused]] const bool recount = addClickStep("Recount_quarter", 5, [](benchmark::State& state, LargeBase& base, bool first) {
    RecountRequest request;
    request.selection.year = QString::number(LargeBase::kYear);
    request.selection.period = 1;
    request.percentages = {100, 50};
    RecountResult result;
    if (!first)
        result = recountContributions(base.base, request); // untimed: what the first run alone pays
    for (auto _ : state)
        result = recountContributions(base.base, request);
    if (result.computed != base.formsOfQuarter() || result.failed != 0)
        state.SkipWithError("not every form was computed");
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

// The rule: the base capped at gr_vznos, the rates of the birth-year group (to 1966, from
// 1967), rounded to kopecks; an initial form pays the percentages of what is accrued.
QString recountUpdate()
{
    const QString older = u"a.d_birth < '1967'"_s;
    const QString part = u"round(min(szv6.dohod, m.gr_vznos) / 100 * CASE WHEN %1 THEN m.%2 ELSE m.%3 END "
                         u"+ CASE WHEN %1 THEN m.s_%2 ELSE m.s_%3 END, 2)"_s;
    const QString strah = part.arg(older, u"strah2"_s, u"strah3"_s);
    const QString nakop = part.arg(older, u"nakop2"_s, u"nakop3"_s);
    return u"UPDATE szv6 SET strah = %1, nakop = %2, "
           u"str_upl = CASE WHEN szv6.tip_sved = 'ИСХД' THEN round(%1 * 100 / 100, 2) ELSE szv6.str_upl END, "
           u"nak_upl = CASE WHEN szv6.tip_sved = 'ИСХД' THEN round(%2 * 50 / 100, 2) ELSE szv6.nak_upl END "
           u"FROM anket a, kat_pl k, maximum m WHERE a.num = szv6.num AND k.period = 5 AND k.kod_kat = szv6.kateg "
           u"AND m.kod = k.kod AND m.year = %3 AND szv6.period = %3 AND szv6.kvartal = 1 "
           u"AND szv6.num IN (SELECT num FROM spisok)"_s.arg(strah, nakop).arg(LargeBase::kYear);
}

[[maybe_unused]] const bool floor = addLargeStep("Recount_floor_sqliteUpdate", 5, [](benchmark::State& state, LargeBase& base) {
    const QString update = recountUpdate();
    const auto native = base.openNative();
    native->exec(update); // into SQLite's cache, untimed
    for (auto _ : state) {
        native->exec(u"BEGIN"_s);
        native->exec(update);
        if (sqlite3_changes(native->db()) != base.formsOfQuarter())
            state.SkipWithError("the update missed forms");
        native->exec(u"COMMIT"_s);
    }
    state.SetItemsProcessed(state.iterations() * base.formsOfQuarter());
});

[[maybe_unused]] const bool ratio = addRatio("Recount_quarter_first", "Recount_floor_sqliteUpdate", 4)
    && addRatio("Recount_quarter", "Recount_floor_sqliteUpdate", 4);

} // namespace

// The batch recomputation of contributions ("Рассчитать" with payments by percentage, 100 %
// and 50 %) over a quarter of the large base, and its floor:
//   Recount_quarter(_first)         the first quarter: the forms taken person by person in
//                                   insurance-number order, computed by the rates of their
//                                   category and birth year and written (the first run on a
//                                   cold base, and again);
//   Recount_floor_sqliteUpdate      one SQLite UPDATE with the same rule over the native copy;
//   Recount_fourthQuarter(_first)   the fourth quarter, where each form's base is what the cap of
//                                   the year leaves after the person's forms of the three before;
//   Recount4_floor_sqliteUpdate     the same UPDATE with the income of the earlier quarters
//                                   summed for each form.
#include "bench/LargeSteps.h"
#include "forms2010/ContributionRecount.h"

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

void addRecountStep(const std::string& name, int quarter)
{
    addClickStep(name, 5, [quarter](benchmark::State& state, LargeBase& base, bool first) {
        RecountRequest request;
        request.selection.year = QString::number(LargeBase::kYear);
        request.selection.period = quarter;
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
}

// The rule: the base capped at gr_vznos, less, after the first quarter, the income of the
// person's initial forms of the category's earlier quarters; the rates of the birth-year group
// (to 1966, from 1967) of the year a form describes (a correction's, the corrected year's),
// rounded to kopecks; an initial form pays the percentages of what is accrued.
QString recountUpdate(int quarter)
{
    const QString older = u"a.d_birth < '1967'"_s;
    // The first quarter has nothing before it: its statement reads no other form.
    const QString base = quarter == 1 ? u"min(szv6.dohod, m.gr_vznos)"_s
                                      : u"min(szv6.dohod, max(0, m.gr_vznos - b.before))"_s;
    const QString part = u"round(%4 / 100 * CASE WHEN %1 THEN m.%2 ELSE m.%3 END "
                         u"+ CASE WHEN %1 THEN m.s_%2 ELSE m.s_%3 END, 2)"_s;
    const QString strah = part.arg(older, u"strah2"_s, u"strah3"_s, base);
    const QString nakop = part.arg(older, u"nakop2"_s, u"nakop3"_s, base);
    const QString earlier =
        quarter == 1 ? QString()
                     : u", (SELECT s.rowid AS id, coalesce((SELECT sum(e.dohod) FROM szv6 e WHERE e.num = s.num "
                       u"AND e.period = s.period AND e.kvartal < s.kvartal AND e.tip_sved = 'ИСХД' "
                       u"AND e.kateg = s.kateg), 0) AS before FROM szv6 s WHERE s.period = %1 AND s.kvartal = %2) b"_s
                           .arg(LargeBase::kYear)
                           .arg(quarter);
    const QString joined = quarter == 1 ? QString() : u"b.id = szv6.rowid AND "_s;
    return u"UPDATE szv6 SET strah = %1, nakop = %2, "
           u"str_upl = CASE WHEN szv6.tip_sved = 'ИСХД' THEN round(%1 * 100 / 100, 2) ELSE szv6.str_upl END, "
           u"nak_upl = CASE WHEN szv6.tip_sved = 'ИСХД' THEN round(%2 * 50 / 100, 2) ELSE szv6.nak_upl END "
           u"FROM anket a, kat_pl k, maximum m%5 WHERE %6a.num = szv6.num AND k.period = 5 "
           u"AND k.kod_kat = szv6.kateg AND m.kod = k.kod AND szv6.period = %3 AND szv6.kvartal = %4 "
           u"AND m.year = CASE WHEN szv6.tip_sved IN ('КОРР', 'ОТМН') AND szv6.periodk <> 0 THEN szv6.periodk "
           u"ELSE szv6.period END "
           u"AND szv6.num IN (SELECT num FROM spisok)"_s.arg(strah, nakop)
        .arg(LargeBase::kYear)
        .arg(quarter)
        .arg(earlier, joined);
}

void addFloorStep(const std::string& name, int quarter)
{
    addLargeStep(name, 5, [quarter](benchmark::State& state, LargeBase& base) {
        const QString update = recountUpdate(quarter);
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
}

[[maybe_unused]] const bool steps = [] {
    addRecountStep("Recount_quarter", 1);
    addFloorStep("Recount_floor_sqliteUpdate", 1);
    addRecountStep("Recount_fourthQuarter", 4);
    addFloorStep("Recount4_floor_sqliteUpdate", 4);
    return addRatio("Recount_quarter_first", "Recount_floor_sqliteUpdate", 4)
           && addRatio("Recount_quarter", "Recount_floor_sqliteUpdate", 4)
           && addRatio("Recount_fourthQuarter_first", "Recount4_floor_sqliteUpdate", 4)
           && addRatio("Recount_fourthQuarter", "Recount4_floor_sqliteUpdate", 4);
}();

} // namespace

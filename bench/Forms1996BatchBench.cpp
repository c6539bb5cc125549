// The batch runs over the SZV-4 forms of the 1996–2009 base of Szv4Fixture.h: the
// recalculation of contributions and the mass deletion of the year, each beside its floor,
// the table engine reading the same rows and posting as many.
#include "bench/Szv4Fixture.h"
#include "forms1996/Forms1996Selection.h"
#include "forms1996/MassContributions.h"
#include "forms2010/FormDeletion.h"
#include "platform/data/DbfDataset.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

using bench::Szv4Fixture;

Szv4Fixture& fixture()
{
    static Szv4Fixture f;
    return f;
}

DbfDataset& openOn(DbfDataset& dataset, const QString& table, const QString& tag = {})
{
    dataset.open(fixture().base, table);
    if (!tag.isEmpty())
        dataset.setIndexName(tag);
    dataset.first();
    return dataset;
}

// Writes a field of the current row back unchanged: one post, as a run's write of the row.
void repost(DbfDataset& table, const QString& field)
{
    const QVariant value = table.value(field);
    table.edit();
    table.setValue(field, value);
    table.post();
}

void Mass_vznosSzv4(benchmark::State& state)
{
    Szv4Fixture& f = fixture();
    MassRecountResult result;
    for (auto _ : state)
        result = recountForms1996(f.base, Forms1996Kind::Szv4, false);
    state.counters["computed"] = result.computed;
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Mass_vznosSzv4)->Unit(benchmark::kMillisecond)->MinTime(3);

// The persons in insurance-number order, each one's forms by key range, the category, rate
// and questionnaire of each form found by key, each form posted.
void Mass_vznosFloor(benchmark::State& state)
{
    fixture();
    double read = 0;
    for (auto _ : state) {
        DbfDataset persons, questionnaires, categories, rates, forms;
        openOn(persons, u"spisok.dbf"_s, u"snils"_s);
        openOn(questionnaires, u"anket.dbf"_s, u"num"_s);
        openOn(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
        openOn(rates, u"maximum.dbf"_s, u"YEAR"_s);
        openOn(forms, u"szv4.dbf"_s, u"num_period"_s);
        for (; !persons.eof(); persons.next()) {
            const qint64 person = persons.asInteger(u"num"_s);
            forms.setRange({person}, {person});
            for (; !forms.eof(); forms.next()) {
                if (categories.findKey({forms.asString(u"kateg"_s)}) && rates.findKey({forms.asInteger(u"period"_s)})
                    && questionnaires.findKey({person}))
                    read += questionnaires.asDate(u"d_birth"_s).year() + rates.asFloat(u"strah2"_s);
                read += forms.asFloat(u"dohod"_s) + forms.asFloat(u"sum_podr"_s) + forms.asFloat(u"podr_str"_s);
                repost(forms, u"strah"_s);
            }
        }
    }
    benchmark::DoNotOptimize(read);
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Mass_vznosFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

void Mass_delSzv4(benchmark::State& state)
{
    Szv4Fixture& f = fixture();
    Forms1996Selection selection;
    selection.year = QString::number(Szv4Fixture::kYear);
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        state.ResumeTiming();
        deleted = deleteForms(f.base, tableStemOf(selection.kind),
                              [&](const Dataset& form) { return selection.matches(form); });
    }
    state.counters["deleted"] = deleted;
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Mass_delSzv4)->Unit(benchmark::kMillisecond)->MinTime(3);

// The forms in record order with the fields the selection reads, each form's main periods
// and their preferential rows by key range, every row posted once.
void Mass_delFloor(benchmark::State& state)
{
    Szv4Fixture& f = fixture();
    int posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        state.ResumeTiming();
        DbfDataset forms, mainPeriods, extraPeriods;
        openOn(forms, u"szv4.dbf"_s);
        openOn(mainPeriods, u"szv4s.dbf"_s, u"num_nzap"_s);
        openOn(extraPeriods, u"szv4l.dbf"_s, u"num_nzap"_s);
        posted = 0;
        for (; !forms.eof(); forms.next()) {
            benchmark::DoNotOptimize(forms.asString(u"period"_s) + forms.asString(u"kateg"_s)
                                     + forms.asString(u"tip_sved"_s) + forms.asString(u"vid_kor"_s));
            const qint64 form = forms.asInteger(u"num_doc"_s);
            mainPeriods.setRange({form}, {form});
            for (; !mainPeriods.eof(); mainPeriods.next()) {
                const qint64 id = mainPeriods.asInteger(u"num_doc2"_s);
                extraPeriods.setRange({id}, {id});
                for (; !extraPeriods.eof(); extraPeriods.next(), ++posted)
                    repost(extraPeriods, u"num_doc2"_s);
                repost(mainPeriods, u"num_doc"_s);
                ++posted;
            }
            repost(forms, u"num_doc"_s);
            ++posted;
        }
    }
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Mass_delFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The batch runs over the SZV-4 forms of the 1996–2009 base of Szv4Fixture.h: the
// recalculation of contributions, the mass deletion of the year and the copy of the year into
// the next, each beside its floor, the table engine reading the same rows and posting as many.
#include "bench/BenchMain.h"
#include "bench/Szv4Fixture.h"
#include "forms/FormDeletion.h"
#include "forms1996/Forms1996Selection.h"
#include "forms1996/MassContributions.h"
#include "forms1996/Szv4YearCopy.h"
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

// Puts the base back before an iteration of a run that changes it, outside the time taken.
void restoreUntimed(benchmark::State& state)
{
    state.PauseTiming();
    fixture().restore();
    state.ResumeTiming();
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
        restoreUntimed(state);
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
    int posted = 0;
    for (auto _ : state) {
        restoreUntimed(state);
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

// Every form copied: the first of each person's two forms makes the person's form of 2009,
// the second replaces it.
void Mass_szv4Copy(benchmark::State& state)
{
    Szv4Fixture& f = fixture();
    Szv4YearCopyRequest request;
    request.sourceYear = Szv4Fixture::kYear;
    request.targetYear = Szv4Fixture::kYear + 1;
    request.infoKind = u"ИСХД"_s;
    request.replace = true;
    Szv4YearCopyResult result;
    for (auto _ : state) {
        restoreUntimed(state);
        result = copySzv4Year(f.base, request, QDate(2010, 1, 15));
    }
    state.counters["copied"] = result.copied;
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Mass_szv4Copy)->Unit(benchmark::kMillisecond)->MinTime(3);

// Where the floor's copies of periods are numbered from.
constexpr qint64 kCopied = 1'000'000;

// Appends to the table a row of the values of the current row of `from`, with one key field
// changed so that the copy lies outside the ranges walked.
void appendCopy(const DbfDataset& from, DbfDataset& to, const QString& key, qint64 value)
{
    to.append();
    for (int field = 0; field < from.fieldCount(); ++field)
        to.setValue(field, from.value(field));
    to.setValue(key, value);
    to.post();
}

// The forms in the order of their key with each one's main periods and preferential rows by
// key range, every row read appended once as it is, the forms into the next year; the walk
// passes the forms it wrote, as the copy does.
void Mass_szv4Floor(benchmark::State& state)
{
    int posted = 0;
    for (auto _ : state) {
        restoreUntimed(state);
        DbfDataset forms, mainPeriods, extraPeriods, newForms, newMains, newRows;
        openOn(forms, u"szv4.dbf"_s, u"num_period"_s);
        openOn(mainPeriods, u"szv4s.dbf"_s, u"num_nzap"_s);
        openOn(extraPeriods, u"szv4l.dbf"_s, u"num_nzap"_s);
        openOn(newForms, u"szv4.dbf"_s);
        openOn(newMains, u"szv4s.dbf"_s);
        openOn(newRows, u"szv4l.dbf"_s);
        posted = 0;
        for (; !forms.eof(); forms.next()) {
            if (forms.asInteger(u"period"_s) != Szv4Fixture::kYear)
                continue;
            appendCopy(forms, newForms, u"period"_s, Szv4Fixture::kYear + 1);
            ++posted;
            const qint64 form = forms.asInteger(u"num_doc"_s);
            mainPeriods.setRange({form}, {form});
            for (; !mainPeriods.eof(); mainPeriods.next()) {
                appendCopy(mainPeriods, newMains, u"num_doc"_s, form + kCopied);
                ++posted;
                const qint64 id = mainPeriods.asInteger(u"num_doc2"_s);
                extraPeriods.setRange({id}, {id});
                for (; !extraPeriods.eof(); extraPeriods.next(), ++posted)
                    appendCopy(extraPeriods, newRows, u"num_doc2"_s, id + kCopied);
            }
        }
    }
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Mass_szv4Floor)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}

// The batch recomputation of contributions over one quarter with 10,000 SZV-6 forms, as
// "Рассчитать" runs it with accruals and payments by percentage. The floor is the same walk
// over the person and form tables, reading what the run reads, without computing or writing.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "forms2010/ContributionRecount.h"
#include "platform/data/DbfDataset.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kForms = 10000;

using bench::createTable;
using bench::fill;

// A base of 10,000 persons, each with one form of the first quarter of 2011: mostly НР, every
// tenth ФЛ with a main period, every fiftieth СХ (no rates in 2011, left as it is); a third of
// the persons born from 1967.
struct Fixture {
    QTemporaryDir dir;
    QString base = QDir(dir.path()).filePath(u"DataBase"_s);

    Fixture()
    {
        QDir().mkpath(base);
        TableCatalogue::standard().defineTags(base, base);
        for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s, u"szv6.dbf"_s, u"szv6s.dbf"_s, u"spv.dbf"_s,
                                     u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s})
            createTable(base, table);
        fill(base, u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s},
             {{18, u"НР"_s, 5}, {19, u"СХ"_s, 5}, {23, u"ФЛ"_s, 5}});
        fill(base, u"maximum.dbf"_s,
             {u"kod"_s, u"year"_s, u"strah2"_s, u"strah3"_s, u"nakop3"_s, u"gr_vznos"_s, u"min_trud"_s},
             {{18, 2011, 26, 20, 6, 463000, 4330}, {23, 2011, 26, 20, 6, 463000, 4330}});
        QList<QVariantList> persons, questionnaires, forms, periods;
        for (int i = 1; i <= kForms; ++i) {
            const int num = (i * 7919) % kForms + 1; // persons not in file order
            persons.append({num, u"%1-%2-%3 00"_s.arg(i / 1000000, 3, 10, QChar(u'0'))
                                     .arg(i / 1000 % 1000, 3, 10, QChar(u'0'))
                                     .arg(i % 1000, 3, 10, QChar(u'0'))});
            questionnaires.append({num, QDate(i % 3 == 0 ? 1980 : 1960, 1 + i % 12, 1 + i % 28)});
            const QString category = i % 50 == 0 ? u"СХ"_s : i % 10 == 0 ? u"ФЛ"_s : u"НР"_s;
            forms.append({i, num, 2011, 1, category, i % 25 == 0 ? u"КОРР"_s : u"ИСХД"_s, 10000.0 + i});
            if (category == u"ФЛ")
                periods.append({i, 100000 + i, 1, QDate(2011, 1, 1 + i % 20), QDate(2011, 3, 31)});
        }
        fill(base, u"spisok.dbf"_s, {u"num"_s, u"snils"_s}, persons);
        fill(base, u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, questionnaires);
        fill(base, u"szv6.dbf"_s,
             {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s}, forms);
        fill(base, u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s}, periods);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

RecountRequest firstQuarter()
{
    RecountRequest request;
    request.selection.year = u"2011"_s;
    request.selection.period = 1;
    request.percentages = {100, 50};
    return request;
}

void Mass_vznos2Recount(benchmark::State& state)
{
    Fixture& f = fixture();
    const RecountRequest request = firstQuarter();
    RecountResult result;
    for (auto _ : state)
        result = recountContributions(f.base, request);
    state.counters["computed"] = result.computed;
    state.counters["failed"] = result.failed;
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Mass_vznos2Recount)->Unit(benchmark::kMillisecond)->MinTime(3);

// The floor: the persons in insurance-number order, each one's forms by key range, the
// fields the run reads, nothing computed or written.
void Mass_vznos2Floor(benchmark::State& state)
{
    Fixture& f = fixture();
    const FormSelection selection = firstQuarter().selection;
    int selected = 0;
    for (auto _ : state) {
        DbfDataset persons;
        persons.open(f.base, u"spisok.dbf"_s);
        persons.setIndexName(u"snils"_s);
        DbfDataset forms;
        forms.open(f.base, u"szv6.dbf"_s);
        forms.setIndexName(u"num_period"_s);
        selected = 0;
        for (; !persons.eof(); persons.next()) {
            const qint64 num = persons.asInteger(u"num"_s);
            forms.setRange({num}, {num});
            for (; !forms.eof(); forms.next()) {
                if (selection.matches(forms))
                    selected += forms.asFloat(u"dohod"_s) > 0 ? 1 : 0;
            }
        }
    }
    state.counters["selected"] = selected;
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(Mass_vznos2Floor)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}

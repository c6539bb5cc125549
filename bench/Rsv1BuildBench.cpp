// Building an RSV-1 calculation from 10,000 SZV-6 forms of one half-year (5,000 persons, two
// quarters each, five categories) as they stand, against its floor: the build's SELECT of the
// initial forms alone, run the same way over the same tables.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "calculations/Rsv1Build.h"
#include "platform/sql/SqlConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPersons = 5'000;
constexpr int kForms = 10'000;

QString base()
{
    static const QTemporaryDir dir;
    static const bool made = [] {
        const QString folder = dir.path();
        TableCatalogue::standard().defineTags(folder, folder);
        // The SPV-1 forms beside them, none here: the build takes the employer's whole period.
        for (const QString& table : {u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s, u"lgot.dbf"_s, u"spv.dbf"_s})
            bench::createTable(folder, table);
        bench::load(folder, u"spisok.dbf"_s, {u"num"_s, u"family"_s}, kPersons,
                    [](int i) { return QVariantList{i + 1, u"ФАМИЛИЯ%1"_s.arg(i + 1)}; });
        bench::load(folder, u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, kPersons, [](int i) {
            const int num = i + 1;
            return QVariantList{num, num % 50 == 0 ? QDate() : QDate(1940 + num % 50, 1 + num % 12, 1 + num % 28)};
        });
        static const QString categories[] = {u"НР"_s, u"СХ"_s, u"ОЗОИ"_s, u"ЕСХН"_s, u"УСЕН"_s};
        bench::load(folder, u"szv6.dbf"_s,
                    {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s,
                     u"dohod"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s},
                    kForms, [](int index) {
                        const int i = index + 1;
                        const int person = (i * 7919) % kPersons + 1;
                        return QVariantList{i, person, i % 3 == 0, 2011, 1 + i % 2, u"ИСХД"_s, categories[i % 5],
                                            30000 + i % 1000 / 100.0, 4200.5, 1800.25, 4200.5, 1800.25};
                    });
        return true;
    }();
    Q_UNUSED(made);
    return dir.path();
}

Rsv1Selection halfYear()
{
    Rsv1Selection selection;
    selection.year = 2011;
    selection.period = 6;
    return selection;
}

void BuildFrom10kForms(benchmark::State& state)
{
    const QString folder = base();
    for (auto _ : state) {
        const Rsv1Sums sums = sumForms(folder, halfYear());
        const Rsv1Built built = sums.built(2011);
        if (sums.formsAdded() != kForms || built.kol_zl > kPersons)
            state.SkipWithError("not every form was summed");
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BuildFrom10kForms)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the statement alone, its rows read and dropped.
void SelectAloneOf10kForms(benchmark::State& state)
{
    const QString folder = base();
    const SqlText text = formSelection(halfYear(), FormTable2010::Szv6);
    for (auto _ : state) {
        SqlConnection connection(folder);
        const SqlResult result = connection.select(text.sql, text.params);
        if (result.rows.size() != std::size_t(kForms))
            state.SkipWithError("the statement missed forms");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(SelectAloneOf10kForms)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}

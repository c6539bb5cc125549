// Building an RSV-1 calculation from 10,000 SZV-6 forms of one half-year (5,000 persons, two
// quarters each, five categories), against its floor: the build's SELECT alone, run the same
// way over the same tables.
#include "bench/BenchMain.h"
#include "calculations/Rsv1Build.h"
#include "platform/dbf/DbfTable.h"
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

void load(const QString& folder, const QString& table, const QList<DbfField>& fields, int count,
          const std::function<QVariantList(int)>& row)
{
    DbfTable::create(folder, table, fields, 0xC9);
    DbfTable t;
    t.open(folder, table);
    DbfTable::BulkAppend append(t);
    for (int i = 1; i <= count; ++i) {
        append.newRow();
        const QVariantList values = row(i);
        for (int f = 0; f < values.size(); ++f)
            append.setValue(f, values[f]);
    }
    append.commit();
}

QString base()
{
    static const QTemporaryDir dir;
    static const bool made = [] {
        const QString folder = dir.path();
        load(folder, u"spisok.dbf"_s, {{u"num"_s, 'N', 10, 0}, {u"snils"_s, 'C', 14, 0}, {u"family"_s, 'C', 35, 0}, {u"name"_s, 'C', 30, 0},
              {u"father"_s, 'C', 35, 0}, {u"check"_s, 'L', 1, 0}},
             kPersons, [](int i) { return QVariantList{i, QString(), u"ФАМИЛИЯ%1"_s.arg(i), QString(), QString(), false}; });
        load(folder, u"anket.dbf"_s, {{u"num"_s, 'N', 10, 0}, {u"d_birth"_s, 'D', 8, 0}}, kPersons,
             [](int i) { return QVariantList{i, i % 50 == 0 ? QDate() : QDate(1940 + i % 50, 1 + i % 12, 1 + i % 28)}; });
        static const QString categories[] = {u"НР"_s, u"СХ"_s, u"ОЗОИ"_s, u"ЕСХН"_s, u"УСЕН"_s};
        load(folder, u"szv6.dbf"_s,
             {{u"num_doc"_s, 'N', 10, 0}, {u"num"_s, 'N', 10, 0}, {u"check"_s, 'L', 1, 0}, {u"period"_s, 'N', 4, 0},
              {u"kvartal"_s, 'N', 2, 0}, {u"periodk"_s, 'N', 4, 0}, {u"kvartalk"_s, 'N', 2, 0},
              {u"tip_sved"_s, 'C', 4, 0}, {u"kateg"_s, 'C', 4, 0},
              {u"dohod"_s, 'N', 15, 2}, {u"strah"_s, 'N', 15, 2}, {u"nakop"_s, 'N', 15, 2},
              {u"str_upl"_s, 'N', 15, 2}, {u"nak_upl"_s, 'N', 15, 2}},
             kForms, [](int i) {
                 const int person = (i * 7919) % kPersons + 1;
                 return QVariantList{i, person, i % 3 == 0, 2011, 1 + i % 2, 0, 0, u"ИСХД"_s, categories[i % 5],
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
    selection.tipSved = u"ИСХД"_s;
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
    const SqlText text = formSelection(halfYear());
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

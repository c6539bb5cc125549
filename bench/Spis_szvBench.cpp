// The printed list of the SZV-4 forms of the 1996–2009 base of Szv4Fixture.h (10,000 forms of
// 5,000 persons with 25,000 periods): preparing the list as its window does, beside its floor,
// the list's two queries alone.
#include "bench/BenchMain.h"
#include "bench/Szv4Fixture.h"
#include "forms1996/FormLists1996.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"

#include <QDir>
#include <QGuiApplication>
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

Forms1996ListSelection szv4Forms()
{
    Forms1996ListSelection selection;
    selection.year = Szv4Fixture::kYear;
    selection.information = u"ИСХД"_s;
    return selection;
}

// The queries, the template loaded, the memos filled and the pages prepared.
void Spis_szv4Prepare(benchmark::State& state)
{
    Szv4Fixture& f = fixture();
    const QString templatePath = QDir(QStringLiteral(VORN_PROGRAM_DIR)).filePath(u"report/spis_szv4.fr3"_s);
    const IniFile ini(QDir(f.base).filePath(u"Vorn.ini"_s));
    SqlQuery forms, periods;
    Report report;
    bindFormList(report, forms, periods);
    int pages = 0;
    for (auto _ : state) {
        openFormList(forms, periods, f.base, szv4Forms(), ListOrder::Name);
        if (!report.loadFromFile(templatePath)) {
            state.SkipWithError(report.lastError().toStdString().c_str());
            return;
        }
        addFormListMemos(report, szv4Forms(), ini);
        report.prepare();
        pages = report.pageCount();
    }
    state.counters["forms"] = forms.recordCount();
    state.counters["periods"] = periods.recordCount();
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Spis_szv4Prepare)->Unit(benchmark::kMillisecond)->MinTime(3);

void Spis_szv4QueriesFloor(benchmark::State& state)
{
    Szv4Fixture& f = fixture();
    SqlQuery forms, periods;
    for (auto _ : state)
        openFormList(forms, periods, f.base, szv4Forms(), ListOrder::Name);
    state.counters["forms"] = forms.recordCount();
    state.counters["periods"] = periods.recordCount();
    state.SetItemsProcessed(state.iterations() * Szv4Fixture::kForms);
}
BENCHMARK(Spis_szv4QueriesFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}

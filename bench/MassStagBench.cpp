// "Массовое определение типа стажа" over 10,000 SZV-4 forms with 25,000 periods (20,000 main
// periods, two to a form, and 5,000 preferential rows under every fourth main period), as the
// SZV-4 button runs it. The floor is a read-only walk of the same headers and period ranges
// over the same tables, opened the same way.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "forms1996/Mass_stag.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/tables/TableCatalogue.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kForms = 10'000;
// Both loaders below derive the form and the period number from the row index with this divisor.
// The dates tell period 1 from the rest only, so a third period to a form would repeat the second
// half-year.
constexpr int kMainPerForm = 2;

using bench::load;

// `dir` has to stay declared before `base`, whose initialiser asks it for its path. The tables
// live as long as this object, since QTemporaryDir removes the folder when destroyed.
struct Fixture {
    QTemporaryDir dir;
    QString base = QDir(dir.path()).filePath(u"DataBase"_s);

    Fixture()
    {
        QDir().mkpath(base);
        load(base, u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"podr_str"_s}, kForms,
             [](int i) { return QVariantList{i + 1, i + 1, 2005, u"ИСХД"_s, i % 50 == 0 ? 100.0 : 0.0}; });
        // Row i = 7 becomes period 2 of form 4, 1 July to 31 December 2005, with id 8; as a
        // multiple of 7 it gets 1.5 and "27-1", but no territory, 7 not being a multiple of 3.
        load(base, u"szv4s.dbf"_s,
             {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s, u"koef"_s, u"us_tr"_s},
             kForms * kMainPerForm, [](int i) {
                 const int form = i / kMainPerForm + 1;
                 const int number = i % kMainPerForm + 1;
                 const bool special = i % 7 == 0;
                 return QVariantList{form, i + 1, number, QDate(2005, number == 1 ? 1 : 7, 1),
                                     QDate(2005, number == 1 ? 6 : 12, number == 1 ? 30 : 31),
                                     i % 3 == 0 ? u"РКС"_s : QString(), special ? 1.5 : 0.0,
                                     special ? u"27-1"_s : QString()};
             });
        // Row i = 1 hangs under main period 5, which the loader above gave to form 3. Both must
        // keep computing the same form for an id, or a row would name a form its main period does
        // not belong to.
        load(base, u"szv4l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s, u"us_tr"_s, u"koef"_s},
             kForms * kMainPerForm / 4, [](int i) {
                 const int main = i * 4 + 1;
                 return QVariantList{(main - 1) / kMainPerForm + 1, main, 1, u"МКС"_s, u"27-2"_s, 1.7};
             });
        TableCatalogue::standard().defineTags(base, base);
        programContext().setDatabasePath(base);
    }
};

// Built on the first call and shared by both benchmarks; the tables are not loaded again between
// iterations or runs.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void MassStagSzv4(benchmark::State& state)
{
    // Called before the window is made and outside the timed loop, so that loading the tables is
    // not measured.
    fixture();
    TfMass_stag window(nullptr);
    window.AutoMode = 1;
    for (auto _ : state) {
        window.RzBitBtn2Click();
        if (!window.completed())
            state.SkipWithError("the run did not complete");
    }
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(MassStagSzv4)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same headers and ranges, each field the rule reads read once, nothing written.
void ReadOnlyWalkFloor(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        // Declared inside the loop, so each iteration pays for opening the tables too.
        DbfDataset headers, main, extra;
        openBaseTable(headers, u"szv4.dbf"_s);
        openBaseTable(main, u"szv4s.dbf"_s, u"num_nzap"_s);
        openBaseTable(extra, u"szv4l.dbf"_s, u"num_nzap"_s);
        double sum = 0;
        for (headers.first(); !headers.eof(); headers.next()) {
            const qint64 form = headers.asInteger(u"num_doc"_s);
            // The fixture fills no podr_nak; it is read all the same, as are kps and par1 below.
            sum += headers.asFloat(u"podr_str"_s) + headers.asFloat(u"podr_nak"_s);
            main.setRange({form}, {form});
            for (main.first(); !main.eof(); main.next()) {
                for (const QString& field : {u"us_tr"_s, u"kps"_s, u"its_osn"_s, u"v_let"_s, u"its_ds"_s, u"ter_us"_s})
                    sum += main.asString(field).size();
                for (const QString& field : {u"par1"_s, u"par2"_s, u"vpar1"_s, u"vpar2"_s, u"vpar3"_s, u"koef"_s})
                    sum += main.asFloat(field);
                const qint64 id = main.asInteger(u"num_doc2"_s);
                // Ranged by the main period's id, not by the form: for form 3 the period with id 5
                // finds one row and the one with id 6 none.
                extra.setRange({id}, {id});
                for (extra.first(); !extra.eof(); extra.next()) {
                    for (const QString& field : {u"us_tr"_s, u"ter_us"_s, u"its_ds"_s, u"v_let"_s})
                        sum += extra.asString(field).size();
                    sum += extra.asFloat(u"koef"_s);
                }
            }
        }
        // Keeps the compiler from dropping the reads whose only result is this sum.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(ReadOnlyWalkFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

// A QApplication, because the measured run creates a window.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
